// The character controller's move: push out of anything it was left inside, slide sideways (stepping up onto what
// is low enough), then move vertically, then keep to the ground it walked on.
#include <algorithm>

#include "platform/physics/internal/world_impl.h"

namespace bs::physics {

using internal::Aabb;
using internal::Placed;
using internal::Slot;
using internal::SolidHit;
using internal::SweepHit;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationPasses = 4;

Aabb sweptBounds(const Placed& shape, Vec3 motion, float pad) {
  Aabb b = internal::boundsOf(shape);
  return internal::grown(internal::unite(b, internal::shifted(b, motion)), pad + 1e-3f);
}

float horizontalDistance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// Which part of the upright capsule centred at `center` the contact point lies against.
uint8_t flagFor(const Placed& capsule, Vec3 center, Vec3 point) {
  float half = std::fabs(capsule.halfAxis.y);
  if (point.y < center.y - half - 1e-4f) return kCollidedBelow;
  if (point.y > center.y + half + 1e-4f) return kCollidedAbove;
  return kCollidedSides;
}

}  // namespace

bool World::Impl::controllerSweep(uint32_t self, const Placed& at, Vec3 motion, SolidHit& out) const {
  float pad = slots[self].controller.skin;
  Aabb box = sweptBounds(at, motion, pad);
  bool found = false;
  // Other bodies are no obstacle: they sweep against the controller themselves.
  forEachNear(box, [&](uint32_t j) {
    const Slot& o = slots[j];
    if (j == self || !o.enabled || o.trigger || o.hasBody || !meet(self, j) || !internal::overlaps(box, o.bounds))
      return;
    SweepHit hit;
    if (!internal::sweep(at, motion, o.placed, pad, hit)) return;
    if (!found || hit.t < out.hit.t || (hit.t == out.hit.t && j < out.other)) {
      out = {j, hit, at.center + motion * hit.t};
      found = true;
    }
  });
  return found;
}

void World::Impl::slide(uint32_t self, Placed& at, Vec3 motion, bool steepIsWall, std::vector<Vec3>& legs,
                        std::vector<SolidHit>& hits) const {
  float slopeCos = slots[self].controller.slopeCos;
  Vec3 remaining = motion;
  Vec3 planes[kSlideIterations];
  int planeCount = 0;
  for (int i = 0; i < kSlideIterations && lengthSquared(remaining) > 1e-12f; ++i) {
    SolidHit hit;
    if (!controllerSweep(self, at, remaining, hit)) {
      legs.push_back(remaining);
      at = internal::moved(at, remaining);
      return;
    }
    Vec3 part = remaining * hit.hit.t;
    legs.push_back(part);
    at = internal::moved(at, part);
    hits.push_back(hit);
    // Walking sideways, a surface too steep to stand on is a wall: slide along it without climbing.
    Vec3 n = hit.hit.normal;
    if (steepIsWall && n.y < slopeCos) {
      Vec3 flat = normalized(Vec3{n.x, 0, n.z});
      if (!(flat == Vec3{})) n = flat;
    }
    remaining = remaining * (1 - hit.hit.t);
    float into = dot(remaining, n);
    if (into < 0) remaining -= n * into;
    // In a crease between two surfaces, follow the line they share.
    for (int j = 0; j < planeCount; ++j) {
      if (dot(remaining, planes[j]) >= -1e-6f) continue;
      Vec3 crease = normalized(cross(planes[j], n));
      remaining = crease * dot(remaining, crease);
      break;
    }
    planes[planeCount++] = n;
  }
}

// Whether what the capsule touched can be stood on. On the rim of a step the round bottom touches the edge at a
// slant; the surface just past the contact, seen from above, tells a step's top from a steep slope.
bool World::Impl::supports(uint32_t self, const SolidHit& hit) const {
  float slopeCos = slots[self].controller.slopeCos;
  Vec3 n = hit.hit.normal;
  if (n.y >= slopeCos) return true;
  if (n.y <= 0) return false;
  Vec3 inward = normalized(Vec3{-n.x, 0, -n.z});
  Vec3 origin = hit.hit.point + inward * 0.01f + Vec3{0, 0.05f, 0};
  internal::RayContact below;
  return internal::raycast(slots[hit.other].placed, 0, origin, {0, -1, 0}, 0.1f, below) == internal::RayOutcome::Hit &&
         below.normal.y >= slopeCos;
}

bool World::Impl::onGround(uint32_t self, const Placed& at) const {
  const internal::ControllerState& c = slots[self].controller;
  SolidHit hit;
  return controllerSweep(self, at, {0, -2 * c.skin, 0}, hit) && supports(self, hit);
}

void World::Impl::depenetrate(uint32_t self) {
  Slot& s = slots[self];
  float pad = s.controller.skin;
  for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
    bool pushed = false;
    scratchIds_.clear();
    forEachNear(internal::grown(s.bounds, pad), [&](uint32_t j) { scratchIds_.push_back(j); });
    std::sort(scratchIds_.begin(), scratchIds_.end());
    for (uint32_t j : scratchIds_) {
      const Slot& o = slots[j];
      if (j == self || !o.enabled || o.trigger || o.hasBody || !meet(self, j)) continue;
      internal::Closest c = internal::closest(s.placed, o.placed);
      float reach = s.placed.radius + o.placed.radius;
      if (c.distance >= reach - 1e-4f) continue;
      s.placed = internal::moved(s.placed, c.normal * (reach + pad - c.distance));
      s.bounds = internal::boundsOf(s.placed);
      pushed = true;
    }
    if (!pushed) break;
  }
}

// From the capsule at `start`, blocked sideways where `at` got to: try the same walk from up to a step higher, and
// take it if it got further and came down on something to stand on no higher than a step.
bool World::Impl::stepUp(uint32_t self, const Placed& start, Vec3 sideways, Placed& at, std::vector<Vec3>& legs,
                         std::vector<SolidHit>& hits) const {
  const internal::ControllerState& c = slots[self].controller;
  std::vector<Vec3> stepLegs;
  std::vector<SolidHit> stepHits;
  Placed raised = start;
  SolidHit hit;
  float lift = controllerSweep(self, raised, {0, c.stepOffset, 0}, hit) ? c.stepOffset * hit.hit.t : c.stepOffset;
  stepLegs.push_back({0, lift, 0});
  raised = internal::moved(raised, stepLegs.back());
  slide(self, raised, sideways, true, stepLegs, stepHits);
  float feet = start.center.y - std::fabs(start.halfAxis.y) - start.radius;
  // The step is measured where the capsule comes down, not by how far it rose.
  bool landed = controllerSweep(self, raised, {0, -lift, 0}, hit) && supports(self, hit) &&
                hit.hit.point.y <= feet + c.stepOffset + 1e-4f;
  if (!landed || horizontalDistance(raised.center, start.center) <= horizontalDistance(at.center, start.center) + 1e-4f)
    return false;
  stepLegs.push_back({0, -lift * hit.hit.t, 0});
  at = internal::moved(raised, stepLegs.back());
  stepHits.push_back(hit);
  legs.swap(stepLegs);
  hits.swap(stepHits);
  return true;
}

// Triggers that the capsule touched anywhere along its path enter at the next step.
void World::Impl::touchTriggers(uint32_t self, const Placed& start, const std::vector<Vec3>& legs) {
  Aabb path = internal::grown(internal::boundsOf(start), 1e-3f);
  Placed p = start;
  for (Vec3 leg : legs) {
    path = internal::unite(path, sweptBounds(p, leg, 0));
    p = internal::moved(p, leg);
  }
  forEachNear(path, [&](uint32_t j) {
    const Slot& o = slots[j];
    if (j == self || !o.enabled || !o.trigger || !meet(self, j) || !internal::overlaps(path, o.bounds)) return;
    Placed q = start;
    for (Vec3 leg : legs) {
      if (internal::touchesAlong(q, leg, o.placed)) {
        touchedSinceStep.push_back(internal::pairKey(self, j));
        return;
      }
      q = internal::moved(q, leg);
    }
  });
}

MoveResult World::Impl::move(uint32_t self, Vec3 displacement) {
  Slot& s = slots[self];
  internal::ControllerState& c = s.controller;
  depenetrate(self);
  const Placed start = s.placed;
  bool groundedBefore = c.grounded || onGround(self, start);

  // Sideways, stepping up onto what is low enough.
  Vec3 sideways{displacement.x, 0, displacement.z};
  std::vector<Vec3> legs;
  std::vector<SolidHit> hits;
  Placed at = start;
  slide(self, at, sideways, true, legs, hits);
  bool blocked = std::any_of(hits.begin(), hits.end(), [&](const SolidHit& h) { return h.hit.normal.y < c.slopeCos; });
  if (blocked && groundedBefore && c.stepOffset > 0) stepUp(self, start, sideways, at, legs, hits);

  // Vertically, then down onto the ground left behind by a step down or a slope.
  if (displacement.y != 0) slide(self, at, {0, displacement.y, 0}, false, legs, hits);
  bool grounded = std::any_of(hits.begin(), hits.end(), [&](const SolidHit& h) {
    return flagFor(at, h.moverCenter, h.hit.point) == kCollidedBelow && supports(self, h);
  });
  if (!grounded && groundedBefore && displacement.y <= 0) {
    SolidHit hit;
    Vec3 drop{0, -c.stepOffset - c.skin, 0};
    if (controllerSweep(self, at, drop, hit) && supports(self, hit)) {
      legs.push_back(drop * hit.hit.t);
      at = internal::moved(at, legs.back());
      hits.push_back(hit);
      grounded = true;
    }
  }
  if (!grounded && displacement.y <= 0) grounded = onGround(self, at);

  // Each collider is reported once per move, at its first contact.
  MoveResult result;
  Vec3 direction = normalized(displacement);
  float moveLength = length(displacement);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const SolidHit& h = hits[i];
    result.flags |= flagFor(at, h.moverCenter, h.hit.point);
    bool first = std::none_of(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(i),
                              [&](const SolidHit& e) { return e.other == h.other; });
    if (first)
      events.push_back(ControllerHit{idOf(self), idOf(h.other), h.hit.point, h.hit.normal, direction, moveLength});
  }
  if (grounded) result.flags |= kCollidedBelow;
  touchTriggers(self, start, legs);

  s.placed = at;
  s.bounds = internal::boundsOf(at);
  s.pose.position = at.center - s.center;
  if (!settings.bruteForce) grid.place(self, s.bounds);
  c.grounded = grounded;
  result.grounded = grounded;
  result.position = s.pose.position;
  return result;
}

}  // namespace bs::physics
