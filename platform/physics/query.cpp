// Ray casts.
#include <algorithm>

#include "platform/physics/internal/world_impl.h"

namespace bs::physics {

namespace {

RayHit makeHit(const World::Impl& w, uint32_t slot, Vec3 origin, Vec3 dir, const internal::RayContact& c) {
  return {w.idOf(slot), c.t, origin + dir * c.t, c.normal, w.slots[slot].user};
}

}  // namespace

std::optional<RayHit> World::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) const {
  const Impl& w = *impl_;
  Vec3 dir = normalized(direction);
  // The negated comparison turns away a NaN distance as well as a negative one; infinity passes.
  if (dir == Vec3{} || !(maxDistance >= 0)) return std::nullopt;
  float best = maxDistance;
  bool found = false;
  uint32_t bestSlot = 0;
  internal::RayContact bestContact;
  // best goes in by reference as the walk's limit, so each nearer hit lowers it and the grid stops
  // before cells that start beyond it.
  w.forEachAlongRay(origin, dir, maxDistance, best, [&](uint32_t j) {
    const internal::Slot& o = w.slots[j];
    if (!o.enabled || o.walkersOnly || !inMask(mask, o.layer)) return;
    internal::RayContact c;
    if (internal::raycast(o.placed, 0, origin, dir, best, c) != internal::RayOutcome::Hit) return;
    // Equal distances go to the lower slot index, so visiting order does not decide: if slots 5
    // and 2 both report 4.0, slot 2 is kept whichever comes first.
    if (found && (c.t > best || (c.t == best && j > bestSlot))) return;
    best = c.t;
    bestSlot = j;
    bestContact = c;
    found = true;
  });
  if (!found) return std::nullopt;
  return makeHit(w, bestSlot, origin, dir, bestContact);
}

std::vector<RayHit> World::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) const {
  const Impl& w = *impl_;
  std::vector<RayHit> hits;
  Vec3 dir = normalized(direction);
  if (dir == Vec3{} || !(maxDistance >= 0)) return hits;
  // Here the limit is maxDistance itself, which no hit lowers, so the walk covers the whole ray.
  w.forEachAlongRay(origin, dir, maxDistance, maxDistance, [&](uint32_t j) {
    const internal::Slot& o = w.slots[j];
    if (!o.enabled || o.walkersOnly || !inMask(mask, o.layer)) return;
    internal::RayContact c;
    if (internal::raycast(o.placed, 0, origin, dir, maxDistance, c) == internal::RayOutcome::Hit)
      hits.push_back(makeHit(w, j, origin, dir, c));
  });
  // Hits arrive in visiting order, so they are sorted by distance, with the slot index settling
  // ties.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
  });
  return hits;
}

}  // namespace bs::physics
