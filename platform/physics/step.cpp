// One fixed step: bodies gain velocity from forces and gravity, sweep along their displacement, stop or slide at
// what they hit, and the step's contacts and trigger entries become events.
#include <algorithm>
#include <iterator>

#include "platform/physics/internal/world_impl.h"

namespace bs::physics {

using internal::Aabb;
using internal::PairKey;
using internal::Placed;
using internal::Plan;
using internal::Slot;
using internal::SolidHit;
using internal::SweepHit;

namespace {

constexpr float kContactGap = 1e-3f;    // a stopped body is kept this far off the surface it hit
constexpr float kContactReach = 5e-3f;  // still this close to what it touched, a body keeps touching it
constexpr int kSlideLegs = 4;           // straight pieces a body may travel in one step, sliding from hit to hit
constexpr float kTriggerSlack = 1e-3f;  // a collider that touched a trigger must get this far out to have left it

void sortUnique(std::vector<PairKey>& keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

bool contains(const std::vector<PairKey>& sorted, PairKey key) {
  return std::binary_search(sorted.begin(), sorted.end(), key);
}

bool contains(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

bool earlier(const SweepHit& hit, uint32_t other, bool found, const SolidHit& best) {
  return !found || hit.t < best.hit.t || (hit.t == best.hit.t && other < best.other);
}

Aabb sweptBounds(const Placed& shape, Vec3 motion) {
  Aabb b = internal::boundsOf(shape);
  return internal::grown(internal::unite(b, internal::shifted(b, motion)), kContactGap);
}

}  // namespace

bool World::Impl::firstSolidHit(uint32_t self, const Placed& mover, Vec3 motion, SolidHit& out) const {
  Aabb box = sweptBounds(mover, motion);
  bool found = false;
  forEachNear(box, [&](uint32_t j) {
    const Slot& o = slots[j];
    if (j == self || !o.enabled || o.trigger || o.hasBody || !meet(self, j) || !internal::overlaps(box, o.bounds))
      return;
    SweepHit hit;
    if (internal::sweep(mover, motion, o.placed, 0, hit) && earlier(hit, j, found, out)) {
      out = {j, hit, mover.center + motion * hit.t};
      found = true;
    }
  });
  return found;
}

// Records that the body of `plan` touches `hit.other` in this step, `along` its way, and reports it if the contact
// is new.
void World::Impl::touchSolid(uint32_t plan, const SolidHit& hit, Vec3 otherVelocity, float along) {
  uint32_t body = plans_[plan].slot;
  PairKey key = internal::pairKey(body, hit.other);
  if (std::find(contactsNow_.begin(), contactsNow_.end(), key) != contactsNow_.end()) return;
  contactsNow_.push_back(key);
  if (contains(contacts, key)) return;
  contactsBegun_.push_back(
      {Collision{idOf(body), idOf(hit.other), hit.hit.point, hit.hit.normal, slots[body].body.velocity - otherVelocity},
       plan, along});
}

// One fixed step, in stages; each is a function below, in this order.
void World::Impl::step(float dt) {
  clearStepScratch();
  planDisplacements(dt);
  findWhatBodiesMeet();
  stopBodiesThatMeet();
  moveBodies();
  gatherTriggerTouches();
  reportEntriesAndContacts();
  keepWhatIsInside();
  keepLastingContacts();
  refileMovedBodies();
}

void World::Impl::clearStepScratch() {
  plans_.clear();
  near_.clear();
  bodyContacts_.clear();
  legs_.clear();
  contactsNow_.clear();
  contactsBegun_.clear();
  insideNow_.clear();
  touched_.clear();
  touched_.swap(touchedSinceStep);
  planOf_.assign(slots.size(), -1);
}

const Aabb& World::Impl::sweptOf(uint32_t slot) const {
  return planOf_[slot] >= 0 ? plans_[static_cast<std::size_t>(planOf_[slot])].swept : slots[slot].bounds;
}

// Forces act for this one step, then every body plans its straight displacement.
void World::Impl::planDisplacements(float dt) {
  for (uint32_t i : bodies) {
    Slot& s = slots[i];
    if (!s.enabled) continue;
    internal::BodyState& b = s.body;
    b.velocity += b.force * (b.invMass * dt);
    if (b.useGravity) b.velocity += settings.gravity * dt;
    b.force = {};
    Plan p;
    p.slot = i;
    p.motion = b.velocity * dt;
    p.start = s.placed;
    p.swept = sweptBounds(s.placed, p.motion);
    planOf_[i] = static_cast<int32_t>(plans_.size());
    plans_.push_back(p);
    if (!settings.bruteForce) grid.place(i, p.swept);  // so that other bodies meet it anywhere along its way
  }
}

// What each body could meet, its first solid in the way, and the bodies it would run into.
void World::Impl::findWhatBodiesMeet() {
  for (uint32_t k = 0; k < plans_.size(); ++k) {
    Plan& p = plans_[k];
    const Slot& s = slots[p.slot];
    p.nearBegin = static_cast<uint32_t>(near_.size());
    forEachNear(p.swept, [&](uint32_t j) {
      if (j != p.slot && usable(j) && meet(p.slot, j) && internal::overlaps(p.swept, sweptOf(j))) near_.push_back(j);
    });
    p.nearEnd = static_cast<uint32_t>(near_.size());
    if (s.trigger) continue;
    for (uint32_t n = p.nearBegin; n < p.nearEnd; ++n) {
      uint32_t j = near_[n];
      const Slot& o = slots[j];
      if (o.trigger) continue;
      SweepHit hit;
      if (o.hasBody) {
        auto other = static_cast<uint32_t>(planOf_[j]);
        if (other > k && internal::sweep(p.start, p.motion - plans_[other].motion, o.placed, 0, hit))
          bodyContacts_.push_back({hit.t, k, other, hit});
      } else if (internal::sweep(p.start, p.motion, o.placed, 0, hit) && earlier(hit, j, p.hit, p.first)) {
        p.first = {j, hit, p.start.center + p.motion * hit.t};
        p.hit = true;
      }
    }
  }
}

// Bodies that meet, earliest first, stop where they meet and lose their closing speed between them, if
// neither has already stopped against something else by then.
void World::Impl::stopBodiesThatMeet() {
  std::sort(bodyContacts_.begin(), bodyContacts_.end(),
            [](const auto& x, const auto& y) { return x.t != y.t ? x.t < y.t : (x.a != y.a ? x.a < y.a : x.b < y.b); });
  for (const internal::BodyContact& c : bodyContacts_) {
    Plan& a = plans_[c.a];
    Plan& b = plans_[c.b];
    if (a.stoppedByBody || b.stoppedByBody || (a.hit && a.first.hit.t < c.t) || (b.hit && b.first.hit.t < c.t))
      continue;
    a.stoppedByBody = b.stoppedByBody = true;
    a.stopT = b.stopT = c.t;
    a.stopNormal = c.hit.normal;
    b.stopNormal = -c.hit.normal;
    internal::BodyState& va = slots[a.slot].body;
    internal::BodyState& vb = slots[b.slot].body;
    Vec3 relative = va.velocity - vb.velocity;
    SolidHit contact{b.slot, c.hit, {}};
    contact.hit.point += b.motion * c.t;
    touchSolid(c.a, contact, vb.velocity, length(a.motion) * c.t);
    float closing = dot(relative, c.hit.normal);
    if (closing < 0) {
      float impulse = -closing / (va.invMass + vb.invMass);
      va.velocity += c.hit.normal * (impulse * va.invMass);
      vb.velocity -= c.hit.normal * (impulse * vb.invMass);
    }
  }
}

// Move. A body that hits a solid stops at the contact, loses the part of its velocity into the surface and
// slides on along it for the rest of the step.
void World::Impl::moveBodies() {
  for (uint32_t k = 0; k < plans_.size(); ++k) {
    Plan& p = plans_[k];
    Slot& s = slots[p.slot];
    Placed at = p.start;
    p.legBegin = static_cast<uint32_t>(legs_.size());
    if (p.stoppedByBody) {
      legs_.push_back(p.motion * p.stopT + p.stopNormal * kContactGap);
      at = internal::moved(at, legs_.back());
    } else if (s.trigger || !p.hit) {
      legs_.push_back(p.motion);
      at = internal::moved(at, p.motion);
    } else {
      Vec3 remaining = p.motion;
      SolidHit hit = p.first;
      for (int leg = 1;; ++leg) {
        Vec3 n = hit.hit.normal;
        legs_.push_back(remaining * hit.hit.t + n * kContactGap);
        at = internal::moved(at, legs_.back());
        p.way += length(legs_.back());
        touchSolid(k, hit, Vec3{}, p.way);
        float into = dot(s.body.velocity, n);
        if (into < 0) s.body.velocity -= n * into;
        remaining = remaining * (1 - hit.hit.t);
        float intoRemaining = dot(remaining, n);
        if (intoRemaining < 0) remaining -= n * intoRemaining;
        if (leg == kSlideLegs || lengthSquared(remaining) < 1e-12f) break;
        if (!firstSolidHit(p.slot, at, remaining, hit)) {
          legs_.push_back(remaining);
          at = internal::moved(at, remaining);
          break;
        }
      }
    }
    p.legEnd = static_cast<uint32_t>(legs_.size());
    p.way = 0;
    for (uint32_t l = p.legBegin; l < p.legEnd; ++l) p.way += length(legs_[l]);
    Vec3 travelled = at.center - p.start.center;
    s.pose.position += travelled;
    s.placed = at;
    s.bounds = internal::shifted(s.bounds, travelled);
  }
}

// Trigger pairs: touched anywhere along the way, and overlapping where the bodies came to rest. Each touch
// keeps when along the step it happened, so that a body's entries are reported in the order it met the triggers
// (a projectile is spent by the first hit zone on its way, not by the one with the lowest slot).
void World::Impl::gatherTriggerTouches() {
  touches_.clear();
  for (PairKey key : touched_) touches_.push_back({key, 0});  // controller moves, made before the step
  for (const Plan& p : plans_) {
    const Slot& s = slots[p.slot];
    scratchIds_.clear();
    bool straight = p.legEnd - p.legBegin == 1;
    if (straight) {
      scratchIds_.assign(near_.begin() + p.nearBegin, near_.begin() + p.nearEnd);
    } else {
      Aabb path = internal::unite(p.swept, internal::grown(s.bounds, kContactGap));
      Placed at = p.start;
      for (uint32_t l = p.legBegin; l < p.legEnd; ++l) {
        path = internal::unite(path, sweptBounds(at, legs_[l]));
        at = internal::moved(at, legs_[l]);
      }
      forEachNear(path, [&](uint32_t j) {
        if (j != p.slot && usable(j) && meet(p.slot, j)) scratchIds_.push_back(j);
      });
    }
    for (uint32_t j : scratchIds_) {
      const Slot& o = slots[j];
      if (!s.trigger && !o.trigger) continue;
      Placed at = p.start;
      float before = 0, t = 0;
      bool touched = false;
      for (uint32_t l = p.legBegin; l < p.legEnd && !touched; ++l) {
        touched = internal::firstTouchAlong(at, legs_[l], o.placed, t);
        if (!touched) before += length(legs_[l]);
        else before += t * length(legs_[l]);
        at = internal::moved(at, legs_[l]);
      }
      if (!touched) continue;
      touches_.push_back({internal::pairKey(p.slot, j), p.way > 0 ? before / p.way : 0.0f});
    }
  }
  for (uint32_t i : controllers) {
    const Slot& s = slots[i];
    if (!s.enabled) continue;
    forEachNear(s.bounds, [&](uint32_t j) {
      const Slot& o = slots[j];
      if (j == i || !usable(j) || !o.trigger || !meet(i, j) || !internal::overlaps(s.bounds, o.bounds)) return;
      if (internal::overlapping(s.placed, o.placed)) touches_.push_back({internal::pairKey(i, j), 0});
    });
  }
}

// The step's trigger entries (one per pair, its earliest) and new contacts, handed out in the order they happened.
void World::Impl::reportEntriesAndContacts() {
  // One touch per pair, its earliest (two bodies that both move meet each other from either side).
  std::sort(touches_.begin(), touches_.end(),
            [](const auto& x, const auto& y) { return x.key != y.key ? x.key < y.key : x.when < y.when; });
  touches_.erase(std::unique(touches_.begin(), touches_.end(), [](const auto& x, const auto& y) { return x.key == y.key; }),
                 touches_.end());
  touched_.clear();
  entries_.clear();
  for (const internal::Touch& touch : touches_) {
    touched_.push_back(touch.key);
    if (usable(internal::lowOf(touch.key)) && usable(internal::highOf(touch.key)) && !contains(inside, touch.key))
      entries_.push_back(touch);
  }
  // The step's new contacts and trigger entries in the order they happened, so that what a body met first is
  // handed out first: a projectile that passes a hit zone on its way to a wall is spent in the zone. Entries at the
  // same moment keep the order of their slots, and a trigger met at the very point of a contact comes first.
  timed_.clear();
  for (const internal::Touch& entry : entries_) {
    uint32_t lo = internal::lowOf(entry.key), hi = internal::highOf(entry.key);
    // The trigger is the one that is a trigger; of two triggers, the one standing still, else the older slot.
    bool loIsTrigger = slots[lo].trigger && (!slots[hi].trigger || !slots[lo].moves() || slots[hi].moves());
    timed_.push_back({entry.when, loIsTrigger ? TriggerEntry{idOf(lo), idOf(hi)} : TriggerEntry{idOf(hi), idOf(lo)}});
  }
  for (const internal::Contact& c : contactsBegun_) {
    float way = plans_[c.plan].way;
    timed_.push_back({way > 0 ? std::min(1.0f, c.along / way) : 0.0f, c.event});
  }
  std::stable_sort(timed_.begin(), timed_.end(), [](const auto& x, const auto& y) { return x.when < y.when; });
  for (const internal::TimedEvent& e : timed_) events.push_back(e.event);
}

// Inside after the step: what was inside or touched and still overlaps, with a little slack so that rounding at
// the boundary does not make a collider leave and enter again.
void World::Impl::keepWhatIsInside() {
  std::set_union(touched_.begin(), touched_.end(), inside.begin(), inside.end(), std::back_inserter(insideNow_));
  insideNow_.erase(std::remove_if(insideNow_.begin(), insideNow_.end(),
                                  [&](PairKey key) {
                                    uint32_t lo = internal::lowOf(key), hi = internal::highOf(key);
                                    return !usable(lo) || !usable(hi) ||
                                           !internal::overlapping(slots[lo].placed, slots[hi].placed, kTriggerSlack);
                                  }),
                   insideNow_.end());
  inside.swap(insideNow_);
}

// A contact from the last step lasts while the body stays close, so resting or sliding reports it once.
void World::Impl::keepLastingContacts() {
  for (PairKey key : contacts) {
    uint32_t lo = internal::lowOf(key), hi = internal::highOf(key);
    if (usable(lo) && usable(hi) && internal::overlapping(slots[lo].placed, slots[hi].placed, kContactReach))
      contactsNow_.push_back(key);
  }
  sortUnique(contactsNow_);
  contacts.swap(contactsNow_);
}

// A body stays filed under its whole way through the step, which holds where it came to rest, unless sliding
// took it outside that box.
void World::Impl::refileMovedBodies() {
  if (!settings.bruteForce) {
    for (const Plan& p : plans_) {
      const Aabb& rest = slots[p.slot].bounds;
      if (!contains(p.swept, rest)) grid.place(p.slot, internal::unite(p.swept, rest));
    }
    grid.refreshBounds();
  }
}

}  // namespace bs::physics
