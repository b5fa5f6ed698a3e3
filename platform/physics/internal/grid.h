#pragma once
// The broadphase: a spatial hash of cubic cells. Each collider sits in the cells its bounds cover, so a query only
// meets what is near. A collider that stays put is never touched again; one that moves is re-filed only when the
// cells it covers change. Colliders covering very many cells (a floor, a terrain slab) are kept in one short list
// that every query visits instead. A cell that empties is dropped, so the map stays as small as what is filed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/physics/internal/geometry.h"

namespace bs::physics::internal {

struct CellRange {
  int32_t lo[3] = {0, 0, 0};
  int32_t hi[3] = {-1, -1, -1};
};

// Cell coordinates packed into one key, mapped to a cell index by open addressing.
class CellMap {
 public:
  static constexpr int32_t kAbsent = -1;
  int32_t find(uint64_t key) const;
  int32_t findOrAdd(uint64_t key, int32_t valueIfNew);
  void erase(uint64_t key);

 private:
  static constexpr uint64_t kEmpty = ~0ull;
  std::size_t slotOf(uint64_t key) const;
  void grow();

  std::vector<uint64_t> keys_;
  std::vector<int32_t> values_;
  std::size_t count_ = 0;
};

class Grid {
 public:
  explicit Grid(float cellSize);

  // Files `id` under the cells that `box` covers, moving it if it was filed elsewhere.
  void place(uint32_t id, const Aabb& box);
  void remove(uint32_t id);

  // visit(id) once for every id filed in a cell that `box` covers, and for every oversized id. A visitor must not
  // start another query: the two would share the marks that keep each visit single.
  template <class F>
  void query(const Aabb& box, F&& visit) const;
  // visit(id) once for every oversized id, then for every id filed along the ray, cell by cell from the origin; stops
  // at `maxT` or once the next cell starts beyond `limit`, which the visitor may lower as it finds hits.
  template <class F>
  void traverse(Vec3 origin, Vec3 dir, float maxT, const float& limit, F&& visit) const;

  // Shrinks the region that rays walk through to what is filed now.
  void refreshBounds();

 private:
  struct Entry {
    bool filed = false;
    bool oversized = false;
    CellRange range;
  };

  CellRange rangeOf(const Aabb& box) const;
  int32_t cellOf(float v) const;
  static uint64_t keyOf(int32_t x, int32_t y, int32_t z);
  void fileInto(uint32_t id, const CellRange& range);
  void takeOut(uint32_t id, const CellRange& range);
  void includeInBounds(const CellRange& range);
  uint32_t nextStamp() const;
  bool firstVisit(uint32_t id, uint32_t stamp) const;

  float cellSize_;
  float invCellSize_;
  std::vector<Entry> entries_;  // by id
  CellMap map_;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<int32_t> freeCells_;  // emptied cells, reused so that the map holds only occupied ones
  std::vector<uint32_t> oversized_;
  CellRange bounds_;
  mutable std::vector<uint32_t> stamps_;  // by id: the query that last visited it
  mutable uint32_t stamp_ = 0;
};

template <class F>
void Grid::query(const Aabb& box, F&& visit) const {
  uint32_t stamp = nextStamp();
  for (uint32_t id : oversized_) visit(id);
  CellRange r = rangeOf(box);
  for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
        int32_t cell = map_.find(keyOf(x, y, z));
        if (cell == CellMap::kAbsent) continue;
        for (uint32_t id : cells_[static_cast<std::size_t>(cell)])
          if (firstVisit(id, stamp)) visit(id);
      }
}

template <class F>
void Grid::traverse(Vec3 origin, Vec3 dir, float maxT, const float& limit, F&& visit) const {
  uint32_t stamp = nextStamp();
  for (uint32_t id : oversized_) visit(id);
  if (bounds_.lo[0] > bounds_.hi[0]) return;
  // Clip the ray to the filed region so that an unlimited ray ends where the colliders do.
  float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  float t0 = 0, t1 = maxT;
  for (int i = 0; i < 3; ++i) {
    float lo = static_cast<float>(bounds_.lo[i]) * cellSize_, hi = static_cast<float>(bounds_.hi[i] + 1) * cellSize_;
    if (d[i] == 0) {
      if (o[i] < lo || o[i] > hi) return;
      continue;
    }
    float a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > t0) t0 = a;
    if (b < t1) t1 = b;
  }
  if (t0 > t1) return;
  // Walk the cells in the order the ray crosses them (Amanatides and Woo).
  int32_t cell[3], step[3];
  float next[3], delta[3];
  for (int i = 0; i < 3; ++i) {
    float p = o[i] + d[i] * t0;
    cell[i] = std::min(std::max(cellOf(p), bounds_.lo[i]), bounds_.hi[i]);
    if (d[i] > 0) {
      step[i] = 1;
      next[i] = (static_cast<float>(cell[i] + 1) * cellSize_ - o[i]) / d[i];
      delta[i] = cellSize_ / d[i];
    } else if (d[i] < 0) {
      step[i] = -1;
      next[i] = (static_cast<float>(cell[i]) * cellSize_ - o[i]) / d[i];
      delta[i] = -cellSize_ / d[i];
    } else {
      step[i] = 0;
      next[i] = delta[i] = std::numeric_limits<float>::infinity();
    }
  }
  float enter = t0;
  for (;;) {
    if (enter > limit) return;
    int32_t found = map_.find(keyOf(cell[0], cell[1], cell[2]));
    if (found != CellMap::kAbsent)
      for (uint32_t id : cells_[static_cast<std::size_t>(found)])
        if (firstVisit(id, stamp)) visit(id);
    int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    enter = next[axis];
    if (enter > t1) return;
    cell[axis] += step[axis];
    if (cell[axis] < bounds_.lo[axis] || cell[axis] > bounds_.hi[axis]) return;
    next[axis] += delta[axis];
  }
}

}  // namespace bs::physics::internal
