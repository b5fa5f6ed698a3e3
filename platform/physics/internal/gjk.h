#pragma once
// The nearest points of two convex cores by the Gilbert–Johnson–Keerthi iteration, for the pairs with no short
// closed form (a segment or a box against a box).
#include "platform/physics/internal/geometry.h"

namespace bs::physics::internal {

struct GjkResult {
  bool overlapping = false;
  Vec3 onA, onB;
};

GjkResult gjkClosest(const Placed& a, const Placed& b);

}  // namespace bs::physics::internal
