// Colliders, bodies and events: the bookkeeping side of the world.
#include "platform/physics/world.h"

#include <algorithm>

#include "platform/physics/internal/world_impl.h"

namespace bs::physics {

using internal::Slot;

namespace {

// Keeps bodies and controllers in ascending slot order, so a step plans its bodies in that order
// whatever order they were added in. Duplicates are not looked for: addBody refuses a second body
// on a slot, and addController inserts a slot it has just taken.
void insertSorted(std::vector<uint32_t>& list, uint32_t v) {
  list.insert(std::lower_bound(list.begin(), list.end(), v), v);
}
// A value that is not in the list changes nothing, so World::remove can call this on both lists
// without asking what the collider was.
void eraseSorted(std::vector<uint32_t>& list, uint32_t v) {
  auto it = std::lower_bound(list.begin(), list.end(), v);
  if (it != list.end() && *it == v) list.erase(it);
}
// The remaining pairs keep their relative order. The step relies on that: it searches inside and
// contacts by bisection and merges inside as a sorted range.
void erasePairsOf(std::vector<internal::PairKey>& pairs, uint32_t slot) {
  pairs.erase(
      std::remove_if(pairs.begin(), pairs.end(),
                     [slot](internal::PairKey k) { return internal::lowOf(k) == slot || internal::highOf(k) == slot; }),
      pairs.end());
}

}  // namespace

// --- Impl bookkeeping ---

Slot* World::Impl::get(ColliderId id) {
  if (id.index >= slots.size()) return nullptr;
  Slot& s = slots[id.index];
  // A slot is reused after removal, so the index alone is not enough: an id from an earlier
  // occupant fails on the generation and gets null.
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

const Slot* World::Impl::get(ColliderId id) const { return const_cast<Impl*>(this)->get(id); }

uint32_t World::Impl::addSlot() {
  uint32_t index;
  if (freeSlots.empty()) {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    index = freeSlots.back();
    freeSlots.pop_back();
  }
  Slot& s = slots[index];
  // Read before the reset below, which would wipe it. A slot freed at generation 4 comes back as
  // 5, so ids still holding 4 stop matching.
  uint32_t generation = s.generation + 1;
  s = Slot{};
  // When the counter wraps round to 0 it moves on to 1, so 0 is not given to a live slot.
  s.generation = generation == 0 ? 1 : generation;
  s.alive = true;
  return index;
}

// Derives the world-space shape and its bounds from shape, center and pose, then refiles the slot.
// Whatever changes one of those three must call this, or sweeps and grid lookups go on using the
// old placement.
void World::Impl::place(uint32_t slot) {
  Slot& s = slots[slot];
  Pose pose = s.pose;
  if (s.isController) pose = Pose{s.pose.position, Quat::identity(), Vec3::one()};  // always upright
  s.placed = internal::place(s.shape, s.center, pose);
  s.bounds = internal::boundsOf(s.placed);
  refile(slot);
}

// Only enabled colliders are filed: a scene keeps whole inactive mission groups that nothing should wade through.
void World::Impl::refile(uint32_t slot) {
  if (settings.bruteForce) return;
  if (slots[slot].enabled)
    grid.place(slot, slots[slot].bounds);
  else
    grid.remove(slot);
}

// Drops the remembered pairs, so a collider still overlapping a trigger counts as newly entered
// once it can meet it again. Events already queued are left; dispatchEvents filters those.
void World::Impl::forget(uint32_t slot) {
  erasePairsOf(inside, slot);
  erasePairsOf(contacts, slot);
  erasePairsOf(touchedSinceStep, slot);
}

// --- World ---

World::World(WorldSettings settings) : impl_(std::make_unique<Impl>(settings)) {}
World::~World() = default;
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

const WorldSettings& World::settings() const { return impl_->settings; }

ColliderId World::add(const ColliderDesc& desc) {
  uint32_t index = impl_->addSlot();
  Slot& s = impl_->slots[index];
  // Must be set before place(), which files the slot in the grid only if it is enabled.
  s.enabled = desc.enabled;
  s.trigger = desc.trigger;
  // Trigger wins when both are asked for.
  s.walkersOnly = desc.walkersOnly && !desc.trigger;
  // Only the low five bits count, so the layer always fits 0..31: 32 becomes 0 and -1 becomes 31.
  s.layer = desc.layer & 31;
  s.user = desc.user;
  s.shape = desc.shape;
  s.center = desc.center;
  s.pose = desc.pose;
  impl_->place(index);
  return impl_->idOf(index);
}

void World::remove(ColliderId id) {
  Slot* s = impl_->get(id);
  if (!s) return;
  impl_->forget(id.index);
  impl_->grid.remove(id.index);
  eraseSorted(impl_->bodies, id.index);
  eraseSorted(impl_->controllers, id.index);
  // From here get() refuses the id; the generation changes only when addSlot hands the slot out
  // again.
  s->alive = false;
  impl_->freeSlots.push_back(id.index);
}

bool World::isAlive(ColliderId id) const { return impl_->get(id) != nullptr; }

// A jump, not a move: nothing between the old and the new pose is swept, and a body keeps its
// velocity.
void World::setPose(ColliderId id, const Pose& pose) {
  if (Slot* s = impl_->get(id)) {
    s->pose = pose;
    impl_->place(id.index);
  }
}

Pose World::pose(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s ? s->pose : Pose{};
}

void World::setShape(ColliderId id, const Shape& shape, Vec3 center) {
  if (Slot* s = impl_->get(id)) {
    s->shape = shape;
    s->center = center;
    impl_->place(id.index);
  }
}

void World::setEnabled(ColliderId id, bool enabled) {
  Slot* s = impl_->get(id);
  // Setting the same state again must leave the pairs alone, or a collider resting in a trigger
  // would be reported as entering again.
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (!enabled) impl_->forget(id.index);
  impl_->refile(id.index);
}

bool World::isEnabled(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->enabled;
}

void World::setLayer(ColliderId id, int layer) {
  if (Slot* s = impl_->get(id)) s->layer = layer & 31;
}

void World::setLayerMatrix(const LayerMatrix& matrix) { impl_->matrix = matrix; }

int World::layer(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s ? s->layer : 0;
}

void World::setTrigger(ColliderId id, bool trigger) {
  Slot* s = impl_->get(id);
  // A controller never becomes a trigger.
  if (!s || s->isController || s->trigger == trigger) return;
  s->trigger = trigger;
  // Pairs made in the old role, contacts as a solid or entries as a trigger, do not carry over.
  // The bounds are unchanged, so nothing is refiled.
  impl_->forget(id.index);
}

bool World::isTrigger(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->trigger;
}

uint64_t World::user(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s ? s->user : 0;
}

// --- bodies ---

bool World::addBody(ColliderId id, const BodyDesc& desc) {
  Slot* s = impl_->get(id);
  // A second body on the same slot would put its index in the list twice and have it planned twice
  // in each step.
  if (!s || s->hasBody || s->isController) return false;
  s->hasBody = true;
  s->body = internal::BodyState{};
  // A mass of 4 gives 0.25; zero or less counts as a mass of 1, which avoids dividing by zero
  // here.
  s->body.invMass = desc.mass > 0 ? 1.0f / desc.mass : 1.0f;
  s->body.useGravity = desc.useGravity;
  s->body.velocity = desc.velocity;
  insertSorted(impl_->bodies, id.index);
  return true;
}

void World::removeBody(ColliderId id) {
  Slot* s = impl_->get(id);
  if (!s || !s->hasBody) return;
  s->hasBody = false;
  eraseSorted(impl_->bodies, id.index);
  impl_->forget(id.index);  // standing still now, it takes part in no pair
}

bool World::hasBody(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->hasBody;
}

void World::addForce(ColliderId id, Vec3 force) {
  Slot* s = impl_->get(id);
  // Forces add up until the next step turns them into velocity and clears them: two of 300 on a
  // mass of 2 over 0.02 s add 600 * 0.5 * 0.02 = 6 units/s.
  if (s && s->hasBody) s->body.force += force;
}

void World::setVelocity(ColliderId id, Vec3 velocity) {
  Slot* s = impl_->get(id);
  if (s && s->hasBody) s->body.velocity = velocity;
}

Vec3 World::velocity(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->hasBody ? s->body.velocity : Vec3{};
}

void World::setMass(ColliderId id, float mass) {
  Slot* s = impl_->get(id);
  // A mass of zero or less leaves the old one in place, unlike addBody, which falls back to 1.
  if (s && s->hasBody && mass > 0) s->body.invMass = 1.0f / mass;
}

void World::setUseGravity(ColliderId id, bool useGravity) {
  Slot* s = impl_->get(id);
  if (s && s->hasBody) s->body.useGravity = useGravity;
}

// --- controllers ---

ColliderId World::addController(const ControllerDesc& desc) {
  uint32_t index = impl_->addSlot();
  Slot& s = impl_->slots[index];
  s.enabled = desc.enabled;
  s.layer = desc.layer & 31;
  s.user = desc.user;
  s.shape = Capsule{desc.radius, desc.height};
  s.center = desc.center;
  s.pose.position = desc.position;
  // Must precede place(), which reads it to ignore rotation and scale; radius and height are
  // therefore world units.
  s.isController = true;
  s.controller.stepOffset = std::max(0.0f, desc.stepOffset);
  // Kept as a cosine, so a steeper limit is a smaller number: 60 degrees gives 0.5. The clamp
  // keeps it between 0 and 1.
  s.controller.slopeCos = std::cos(std::clamp(desc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
  s.controller.skin = std::max(1e-3f, desc.skinWidth);
  insertSorted(impl_->controllers, index);
  impl_->place(index);
  return impl_->idOf(index);
}

bool World::isController(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->isController;
}

MoveResult World::move(ColliderId id, Vec3 displacement) {
  Slot* s = impl_->get(id);
  if (!s || !s->isController) return {};
  // A disabled controller stays where it is and the result says not grounded, though its stored
  // grounded flag is untouched.
  if (!s->enabled) return {kCollidedNone, false, s->pose.position};
  return impl_->move(id.index, displacement);
}

// Walks by the horizontal part of velocity and ignores its y; the height comes from a fall speed
// kept between calls.
MoveResult World::simpleMove(ColliderId id, Vec3 velocity, float dt) {
  Slot* s = impl_->get(id);
  if (!s || !s->isController) return {};
  internal::ControllerState& c = s->controller;
  // Off the ground with gravity.y at -10 and dt at 0.02, the speed goes 0, -0.2, -0.4, so the
  // drops are 0.004, then 0.008.
  c.fallSpeed = c.grounded ? 0.0f : c.fallSpeed + impl_->settings.gravity.y * dt;
  MoveResult result = move(id, {velocity.x * dt, c.fallSpeed * dt, velocity.z * dt});
  // Landing ends the fall. A hit overhead cancels only upward speed, so a fall already under way
  // continues.
  if (result.grounded || ((result.flags & kCollidedAbove) && c.fallSpeed > 0)) c.fallSpeed = 0;
  return result;
}

// Changes position only, keeping rotation and scale, and sweeps nothing on the way.
void World::teleport(ColliderId id, Vec3 position) {
  Slot* s = impl_->get(id);
  if (!s) return;
  s->pose.position = position;
  if (s->isController) {  // placed anywhere, perhaps in mid-air: it finds its ground again on the next move
    s->controller.grounded = false;
    s->controller.fallSpeed = 0;
  }
  impl_->place(id.index);
}

bool World::isGrounded(ColliderId id) const {
  const Slot* s = impl_->get(id);
  return s && s->isController && s->controller.grounded;
}

// --- time ---

void World::step() { impl_->step(impl_->settings.fixedStep); }
// Leaves the accumulator alone, so time stored by advance() is neither used nor added to.
void World::step(float dt) { impl_->step(dt); }

// Turns uneven frame times into fixed steps and carries the remainder over: with a step of 0.02, a
// frame of 0.05 runs two steps and leaves about 0.01 for the next call.
int World::advance(float frameDt, EventListener* listener) {
  Impl& w = *impl_;
  float stepLength = w.settings.fixedStep;
  w.accumulator += std::max(0.0f, frameDt);
  int steps = 0;
  while (w.accumulator >= stepLength && steps < w.settings.maxStepsPerAdvance) {
    w.step(stepLength);
    w.accumulator -= stepLength;
    ++steps;
    // Dispatched after each step, not once at the end, so what the handlers change is in place
    // before the next step runs.
    if (listener) dispatchEvents(*listener);
  }
  if (w.accumulator >= stepLength) w.accumulator = 0;  // too far behind: drop the backlog rather than chase it
  return steps;
}

// --- events ---

const std::vector<Event>& World::events() const { return impl_->events; }

std::vector<Event> World::takeEvents() {
  std::vector<Event> out;
  // The swap leaves the world's queue empty, so each event is taken once.
  out.swap(impl_->events);
  return out;
}

void World::dispatchEvents(EventListener& listener) {
  // Events raised by the handlers themselves (a move, say) wait for the next dispatch.
  std::vector<Event> batch = takeEvents();
  // Asked just before each event is handed out, so a handler that removes or disables a collider
  // silences the rest of the batch for it. An id whose slot has been reused fails too.
  auto live = [this](ColliderId a, ColliderId b) { return isEnabled(a) && isEnabled(b); };
  for (const Event& e : batch) {
    if (const auto* t = std::get_if<TriggerEntry>(&e)) {
      if (live(t->trigger, t->other)) listener.onTriggerEntry(*t);
    } else if (const auto* c = std::get_if<Collision>(&e)) {
      if (live(c->body, c->other)) listener.onCollision(*c);
    } else if (const auto* h = std::get_if<ControllerHit>(&e)) {
      if (live(h->controller, h->other)) listener.onControllerHit(*h);
    }
  }
}

}  // namespace bs::physics
