// No two missions share a plan. Seen from above, a mission's walls (every fixed box at least 1.5 m tall that
// stands that high over the lowest floor the way goes over) cover cells of half a metre; two missions are as alike
// as the best overlap of their cells (intersection over union) over the eight turns and mirrors of one of them,
// laid on the other by their middles, the middles of their bounds or a corner of their bounds, to within a cell. Missions of one place share materials and props, not plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "app/autoplay/route.h"
#include "levels_fixture.h"
#include "platform/physics/scene/colliders.h"

namespace bs::test {
namespace {

constexpr float kCell = 0.5f;
constexpr float kWallHeight = 1.5f;

using Cells = std::vector<std::pair<int, int>>;  // sorted, each cell once

void collectWalls(GameObject& object, float floor, std::set<std::pair<int, int>>& out) {
  for (BoxCollider* box : object.getAll<BoxCollider>()) {
    if (box->isTrigger || !box->isStatic) continue;
    Vec3 c = object.transform().position() + box->center;
    Vec3 s = box->size;
    if (s.y < kWallHeight || c.y + s.y / 2 < floor + kWallHeight) continue;
    // The cells whose middles the box's footprint covers.
    int i0 = static_cast<int>(std::ceil((c.x - s.x / 2) / kCell - 0.5f));
    int i1 = static_cast<int>(std::floor((c.x + s.x / 2) / kCell - 0.5f));
    int k0 = static_cast<int>(std::ceil((c.z - s.z / 2) / kCell - 0.5f));
    int k1 = static_cast<int>(std::floor((c.z + s.z / 2) / kCell - 0.5f));
    for (int i = i0; i <= i1; ++i)
      for (int k = k0; k <= k1; ++k) out.insert({i, k});
  }
  for (GameObject* child : object.transform().children()) collectWalls(*child, floor, out);
}

// One of the eight turns and mirrors of the plane's grid.
std::pair<int, int> turned(std::pair<int, int> c, int how) {
  auto [x, z] = c;
  if (how & 4) x = -x;
  for (int q = 0; q < (how & 3); ++q) std::tie(x, z) = std::make_pair(-z, x);
  return {x, z};
}

// The ways two plans are laid on each other: their middles (the mean of the cells), the middles of their bounds,
// or one corner of their bounds on the same corner of the other's. Each gives the offset to move a plan by.
struct Anchors {
  std::array<std::pair<int, int>, 6> at;
};

Anchors anchorsOf(const Cells& cells) {
  double sx = 0, sz = 0;
  int x0 = cells.front().first, x1 = x0, z0 = cells.front().second, z1 = z0;
  for (auto [x, z] : cells) {
    sx += x, sz += z;
    x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
  }
  int n = static_cast<int>(cells.size());
  return {{{{static_cast<int>(std::lround(sx / n)), static_cast<int>(std::lround(sz / n))},
            {(x0 + x1) / 2, (z0 + z1) / 2},
            {x0, z0},
            {x0, z1},
            {x1, z0},
            {x1, z1}}}};
}

Cells sortedCells(std::vector<std::pair<int, int>> cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

double overlap(const Cells& a, const Cells& b, int dx, int dz) {
  std::size_t both = 0;
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    std::pair<int, int> moved{j->first + dx, j->second + dz};
    if (*i < moved) ++i;
    else if (moved < *i) ++j;
    else ++both, ++i, ++j;
  }
  return static_cast<double>(both) / static_cast<double>(a.size() + b.size() - both);
}

// The best overlap of plan a with any turn or mirror of plan b, laid on it by any of the anchors, to within a cell.
double likeness(const Cells& a, const std::array<Cells, 8>& bTurns) {
  Anchors aa = anchorsOf(a);
  double best = 0;
  for (const Cells& b : bTurns) {
    Anchors ba = anchorsOf(b);
    for (std::size_t k = 0; k < aa.at.size(); ++k)
      for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
          best = std::max(best, overlap(a, b, aa.at[k].first - ba.at[k].first + dx, aa.at[k].second - ba.at[k].second + dz));
  }
  return best;
}

class PlanLikeness : public ::testing::Test, public ShippedGame {};

TEST_F(PlanLikeness, NoTwoMissionsAreAlikeSeenFromAbove) {
  std::vector<Cells> plans;
  std::vector<std::array<Cells, 8>> turns;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    GameObject& g = group(m.mission);
    std::vector<Vec3> route = autoplay::routeOf(g);
    ASSERT_FALSE(route.empty());
    float floor = route.front().y;
    for (Vec3 p : route) floor = std::min(floor, p.y);
    floor -= 1.02f;  // the route runs at the body's middle, 1.02 above the floor
    std::set<std::pair<int, int>> walls;
    collectWalls(g, floor, walls);
    std::vector<std::pair<int, int>> cells(walls.begin(), walls.end());
    ASSERT_GE(cells.size(), 200u) << "mission " << m.mission << " has walls round its rooms";
    plans.push_back(sortedCells(cells));
    std::array<Cells, 8> t;
    for (int how = 0; how < 8; ++how) {
      std::vector<std::pair<int, int>> moved;
      for (auto c : cells) moved.push_back(turned(c, how));
      t[how] = sortedCells(moved);
    }
    turns.push_back(t);
  }
  std::vector<double> pairs;
  double most = 0;
  int mostA = 0, mostB = 0;
  for (std::size_t a = 0; a < plans.size(); ++a)
    for (std::size_t b = a + 1; b < plans.size(); ++b) {
      double l = likeness(plans[a], turns[b]);
      pairs.push_back(l);
      if (l > most) most = l, mostA = static_cast<int>(a) + 1, mostB = static_cast<int>(b) + 1;
    }
  std::sort(pairs.begin(), pairs.end());
  double p90 = pairs[static_cast<std::size_t>(0.9 * (pairs.size() - 1))];
  std::printf("plan likeness over %zu pairs: median %.2f, 90th percentile %.2f, most alike %.2f (missions %d and %d)\n",
              pairs.size(), pairs[pairs.size() / 2], p90, most, mostA, mostB);
  EXPECT_LE(p90, 0.35) << "nine pairs in ten of the missions overlap by at most a third seen from above";
  EXPECT_LE(most, 0.6) << "missions " << mostA << " and " << mostB << " are laid out alike";
}

}  // namespace
}  // namespace bs::test
