/*
 * Finds when and where a moving shape first meets one that stands still. A pair with a point core
 * is solved by one ray cast in sweepSphere, while other pairs go to advance, which closes the gap
 * reported by closest step by step. Since sweep ignores a mover that starts in contact and moves
 * out, firstTouchAlong tests overlapping before it sweeps. Nothing is kept between calls, and a
 * SweepHit is written only when the result is true.
 */
#include "platform/physics/internal/sweep.h"

namespace bs::physics::internal {
namespace {

constexpr float kTouch = 1e-4f;  // gaps this small count as contact
constexpr int kMaxAdvances = 24;

// Moving along the surface (or out of it) is not moving into it; the tolerance absorbs rounding in the normal.
bool movesOut(Vec3 motion, Vec3 normal) { return dot(motion, normal) >= -1e-5f * length(motion); }

bool startsTouching(const Placed& mover, Vec3 motion, const Placed& obstacle, SweepHit& hit) {
  Closest c = closest(mover, obstacle);
  if (movesOut(motion, c.normal)) return false;
  hit.t = 0;
  hit.normal = c.normal;
  hit.point = c.onB + c.normal * obstacle.radius;
  return true;
}

bool sweepSphere(const Placed& mover, Vec3 motion, const Placed& obstacle, float pad, SweepHit& hit) {
  float len = length(motion);
  // So short a motion gives no usable direction to divide out, so it counts as no hit even if the
  // shapes overlap.
  if (len < 1e-9f) return false;
  Vec3 dir = motion / len;
  RayContact contact;
  switch (raycast(obstacle, mover.radius + pad, mover.center, dir, len, contact)) {
    case RayOutcome::Miss:
      return false;
    case RayOutcome::Inside:
      return startsTouching(mover, motion, obstacle, hit);
    case RayOutcome::Hit:
      break;
  }
  hit.t = contact.t / len;
  hit.normal = contact.normal;
  // The ray stops on the obstacle grown by radius and pad, so the same amount is taken off again:
  // with radius 0.5 and pad 0.02, the surface lies 0.52 behind the stopped centre.
  hit.point = mover.center + dir * contact.t - contact.normal * (mover.radius + pad);
  return true;
}

bool advance(const Placed& mover, Vec3 motion, const Placed& obstacle, float pad, SweepHit& hit) {
  float reach = mover.radius + obstacle.radius + pad;
  float t = 0;
  for (int i = 0; i < kMaxAdvances; ++i) {
    Closest c = closest(moved(mover, motion * t), obstacle);
    float gap = c.distance - reach;
    if (gap <= kTouch) {
      // The direction test applies only at the start; after an advance, a gap within tolerance is
      // contact.
      if (t == 0 && movesOut(motion, c.normal)) return false;
      hit.t = t;
      hit.normal = c.normal;
      hit.point = c.onB + c.normal * obstacle.radius;
      return true;
    }
    // How fast the gap shrinks per unit of t: motion (0, -4, 0) against normal (0, 1, 0) gives 4,
    // so a gap of 1 advances t by 0.25.
    float approach = -dot(motion, c.normal);
    if (approach <= 0) return false;
    t += gap / approach;
    if (t > 1) return false;
  }
  return false;  // still closing in after this many steps: a graze by less than the tolerance
}

}  // namespace

bool sweep(const Placed& mover, Vec3 motion, const Placed& obstacle, float pad, SweepHit& hit) {
  if (mover.core == Core::Point) return sweepSphere(mover, motion, obstacle, pad, hit);
  if (obstacle.core == Core::Point) {
    // The same contact seen from the sphere moving the other way.
    if (!sweepSphere(obstacle, -motion, mover, pad, hit)) return false;
    // The swapped sweep has the same t, but its normal points at the obstacle and its point lies
    // on the mover's starting place, so the normal is flipped and the point rebuilt from the
    // obstacle's sphere.
    hit.normal = -hit.normal;
    hit.point = obstacle.center + hit.normal * obstacle.radius;
    return true;
  }
  return advance(mover, motion, obstacle, pad, hit);
}

bool overlapping(const Placed& a, const Placed& b, float pad) {
  float reach = a.radius + b.radius + pad;
  if (a.core == Core::Point) return distanceToCore(b, a.center) <= reach;
  if (b.core == Core::Point) return distanceToCore(a, b.center) <= reach;
  return closest(a, b).distance <= reach;
}

bool touchesAlong(const Placed& mover, Vec3 motion, const Placed& obstacle) {
  float t = 0;
  return firstTouchAlong(mover, motion, obstacle, t);
}

bool firstTouchAlong(const Placed& mover, Vec3 motion, const Placed& obstacle, float& t) {
  t = 0;
  if (overlapping(mover, obstacle)) return true;
  SweepHit hit;
  if (!sweep(mover, motion, obstacle, 0, hit)) return false;
  t = hit.t;
  return true;
}

}  // namespace bs::physics::internal
