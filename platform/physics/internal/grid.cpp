/*
 * Files ids by the uniform grid cells their boxes overlap: a packed cell coordinate goes through
 * an open-addressing hash map to an index into a pool of id lists. Boxes spanning too many cells
 * go into one separate list instead. Placing an id again moves it, using the range stored at its
 * last filing to find the cells to leave. The overall bounds only grow as ids are filed, until
 * they are rebuilt from the entries.
 */
#include "platform/physics/internal/grid.h"

#include <algorithm>
#include <cmath>

namespace bs::physics::internal {
namespace {

constexpr int32_t kCellLimit = (1 << 20) - 1;  // 21 bits per axis in a key
// A box over exactly 512 cells, such as 8 by 8 by 8, is still filed cell by cell; one more makes
// it oversized.
constexpr int64_t kOversizedCells = 512;

}  // namespace

// --- CellMap ---

std::size_t CellMap::slotOf(uint64_t key) const {
  // The finaliser of splitmix64: every key bit reaches the low bits that pick the slot.
  uint64_t h = key;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  h ^= h >> 31;
  // The mask needs a power-of-two table, which grow() keeps by starting at 64 and doubling.
  return static_cast<std::size_t>(h) & (keys_.size() - 1);
}

int32_t CellMap::find(uint64_t key) const {
  if (keys_.empty()) return kAbsent;
  for (std::size_t i = slotOf(key);; i = (i + 1) & (keys_.size() - 1)) {
    if (keys_[i] == key) return values_[i];
    if (keys_[i] == kEmpty) return kAbsent;
  }
}

int32_t CellMap::findOrAdd(uint64_t key, int32_t valueIfNew) {
  // Keeping the table at most half full leaves an empty slot to end every probe loop. With 64
  // slots, a call made when 32 keys are held grows it first.
  if ((count_ + 1) * 2 > keys_.size()) grow();
  for (std::size_t i = slotOf(key);; i = (i + 1) & (keys_.size() - 1)) {
    if (keys_[i] == key) return values_[i];
    if (keys_[i] == kEmpty) {
      keys_[i] = key;
      values_[i] = valueIfNew;
      ++count_;
      return valueIfNew;
    }
  }
}

// Linear probing deletes by shifting later entries of the same run back, so lookups never meet a hole.
void CellMap::erase(uint64_t key) {
  if (keys_.empty()) return;
  std::size_t mask = keys_.size() - 1;
  std::size_t i = slotOf(key);
  while (keys_[i] != key) {
    if (keys_[i] == kEmpty) return;
    i = (i + 1) & mask;
  }
  for (std::size_t j = (i + 1) & mask; keys_[j] != kEmpty; j = (j + 1) & mask) {
    std::size_t home = slotOf(keys_[j]);
    // An entry may stay only if its home lies cyclically after the hole i and up to j; otherwise a
    // probe from its home would stop at the hole. With 64 slots, i = 62 and j = 1, homes 63, 0 and
    // 1 stay, while home 62 moves back.
    bool staysPut = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (staysPut) continue;
    keys_[i] = keys_[j];
    values_[i] = values_[j];
    i = j;
  }
  keys_[i] = kEmpty;
  values_[i] = kAbsent;
  --count_;
}

void CellMap::grow() {
  std::vector<uint64_t> oldKeys = std::move(keys_);
  std::vector<int32_t> oldValues = std::move(values_);
  std::size_t size = std::max<std::size_t>(64, oldKeys.size() * 2);
  keys_.assign(size, kEmpty);
  values_.assign(size, kAbsent);
  // Home slots depend on the table size, so each key is probed afresh; count_ stays the same.
  for (std::size_t j = 0; j < oldKeys.size(); ++j) {
    if (oldKeys[j] == kEmpty) continue;
    std::size_t i = slotOf(oldKeys[j]);
    while (keys_[i] != kEmpty) i = (i + 1) & (size - 1);
    keys_[i] = oldKeys[j];
    values_[i] = oldValues[j];
  }
}

// --- Grid ---

Grid::Grid(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 4.0f), invCellSize_(1.0f / cellSize_) {}

int32_t Grid::cellOf(float v) const {
  float c = v * invCellSize_;
  if (!(c >= -kCellLimit)) return -kCellLimit;  // NaN lands here too
  if (c >= kCellLimit) return kCellLimit;
  // The clamps above come first because converting an out-of-range float to an integer is
  // undefined. Here -0.5 truncates to 0 and becomes -1, while -3.0 stays -3.
  auto i = static_cast<int32_t>(c);  // rounds towards zero; floor is one less below zero
  return c < static_cast<float>(i) ? i - 1 : i;
}

uint64_t Grid::keyOf(int32_t x, int32_t y, int32_t z) {
  auto bits = [](int32_t v) { return static_cast<uint64_t>(v + (1 << 20)); };
  return bits(x) << 42 | bits(y) << 21 | bits(z);
}

CellRange Grid::rangeOf(const Aabb& box) const {
  CellRange r;
  r.lo[0] = cellOf(box.min.x), r.lo[1] = cellOf(box.min.y), r.lo[2] = cellOf(box.min.z);
  r.hi[0] = cellOf(box.max.x), r.hi[1] = cellOf(box.max.y), r.hi[2] = cellOf(box.max.z);
  return r;
}

void Grid::place(uint32_t id, const Aabb& box) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  CellRange r = rangeOf(box);
  int64_t cells = 1;
  // Clamped coordinates span at most 2^21 - 1 cells per axis, so the product still fits in 64
  // signed bits.
  for (int i = 0; i < 3; ++i) cells *= static_cast<int64_t>(r.hi[i]) - r.lo[i] + 1;
  bool oversized = cells > kOversizedCells;
  Entry& e = entries_[id];
  if (e.filed && !e.oversized && !oversized && std::equal(r.lo, r.lo + 3, e.range.lo) &&
      std::equal(r.hi, r.hi + 3, e.range.hi))
    return;
  if (e.filed && e.oversized && oversized) return;
  // Must run before e.range is overwritten, since the old range tells which cells hold the id.
  remove(id);
  e.filed = true;
  e.oversized = oversized;
  e.range = r;
  if (oversized) {
    oversized_.push_back(id);
  } else {
    fileInto(id, r);
    includeInBounds(r);
  }
}

void Grid::remove(uint32_t id) {
  if (id >= entries_.size() || !entries_[id].filed) return;
  Entry& e = entries_[id];
  if (e.oversized)
    oversized_.erase(std::find(oversized_.begin(), oversized_.end(), id));
  else
    takeOut(id, e.range);
  e.filed = false;
}

void Grid::fileInto(uint32_t id, const CellRange& r) {
  for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
        // A live cell never has this index, so getting it back from findOrAdd() means the key was
        // new and the slot must now be claimed.
        int32_t fresh = freeCells_.empty() ? static_cast<int32_t>(cells_.size()) : freeCells_.back();
        int32_t cell = map_.findOrAdd(keyOf(x, y, z), fresh);
        if (cell == fresh) {
          if (freeCells_.empty())
            cells_.emplace_back();
          else
            freeCells_.pop_back();
        }
        cells_[static_cast<std::size_t>(cell)].push_back(id);
      }
}

void Grid::takeOut(uint32_t id, const CellRange& r) {
  for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
        uint64_t key = keyOf(x, y, z);
        int32_t cell = map_.find(key);
        if (cell == CellMap::kAbsent) continue;
        auto& ids = cells_[static_cast<std::size_t>(cell)];
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end()) ids.erase(it);  // keeps the order of the rest, so every run files alike
        if (ids.empty()) {
          map_.erase(key);
          freeCells_.push_back(cell);
        }
      }
}

void Grid::includeInBounds(const CellRange& r) {
  // On the first axis, lo above hi marks bounds that hold nothing yet.
  bool empty = bounds_.lo[0] > bounds_.hi[0];
  for (int i = 0; i < 3; ++i) {
    bounds_.lo[i] = empty ? r.lo[i] : std::min(bounds_.lo[i], r.lo[i]);
    bounds_.hi[i] = empty ? r.hi[i] : std::max(bounds_.hi[i], r.hi[i]);
  }
}

// Removal leaves the bounds as they were, so shrinking them takes this pass over all entries.
void Grid::refreshBounds() {
  bounds_ = CellRange{};
  for (const Entry& e : entries_)
    if (e.filed && !e.oversized) includeInBounds(e.range);
}

uint32_t Grid::nextStamp() const {
  if (++stamp_ == 0) {  // wrapped: forget every old visit
    std::fill(stamps_.begin(), stamps_.end(), 0);
    // Restarts at 1 because 0 is the mark of an id not yet visited.
    stamp_ = 1;
  }
  return stamp_;
}

// An id filed in several cells is met once per cell; the stamp lets only the first meeting count.
// The id must have been placed before, as stamps_ is sized there.
bool Grid::firstVisit(uint32_t id, uint32_t stamp) const {
  if (stamps_[id] == stamp) return false;
  stamps_[id] = stamp;
  return true;
}

}  // namespace bs::physics::internal
