#pragma once
// Moving one placed shape along a straight displacement against another that stands still.
#include "platform/physics/internal/geometry.h"

namespace bs::physics::internal {

struct SweepHit {
  float t = 0;  // fraction of the displacement travelled at first contact
  Vec3 normal;  // from the obstacle towards the mover
  Vec3 point;   // on the obstacle's surface
};

// First contact of `mover` moved by `motion` with `obstacle`, their surfaces counting as touching within `pad`.
// A sphere is swept exactly (a ray against the obstacle grown by its radius); other shapes by conservative
// advancement, which never steps past the contact because the distance along a straight sweep is convex.
// A mover that starts touching is stopped at t = 0 only if it moves further in; moving out, it is free.
bool sweep(const Placed& mover, Vec3 motion, const Placed& obstacle, float pad, SweepHit& hit);

// Whether the two shapes overlap (touching counts), their surfaces grown by `pad`.
bool overlapping(const Placed& a, const Placed& b, float pad = 0);

// Whether `mover` touches `obstacle` anywhere along `motion`, its start included.
bool touchesAlong(const Placed& mover, Vec3 motion, const Placed& obstacle);
// The same, with the fraction of `motion` travelled at the first touch in `t` (0 when touching at the start).
bool firstTouchAlong(const Placed& mover, Vec3 motion, const Placed& obstacle, float& t);

}  // namespace bs::physics::internal
