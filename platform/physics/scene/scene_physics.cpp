#include "platform/physics/scene/scene_physics.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

ScenePhysics& ScenePhysics::of(Scene& scene) {
  if (auto* existing = dynamic_cast<ScenePhysics*>(scene.physics())) return *existing;
  auto made = std::make_unique<ScenePhysics>(scene.engine());
  ScenePhysics& ref = *made;
  scene.setPhysics(std::move(made));
  return ref;
}

void ScenePhysics::forget(Collider& c) { colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end()); }

void ScenePhysics::forgetBody(Rigidbody& b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end()); }

Collider* ScenePhysics::colliderOf(physics::ColliderId id) const {
  uint64_t user = world_.user(id);
  return static_cast<Collider*>(gHandles.lookup({static_cast<uint32_t>(user), static_cast<uint32_t>(user >> 32)}));
}

// Follow what the game did to the objects since the last step: activation, enabling, placement.
void ScenePhysics::syncToWorld() {
  for (Collider* c : colliders_) {
    bool enabled = c->isActiveAndEnabled() && !c->gameObject().destroyed();
    if (enabled != c->lastEnabled_) {
      world_.setEnabled(c->id_, enabled);
      c->lastEnabled_ = enabled;
    }
    if (c->isTrigger != c->lastTrigger_) {  // set after the collider joined the world
      world_.setTrigger(c->id_, c->isTrigger);
      c->lastTrigger_ = c->isTrigger;
    }
    if (c->isStatic || !enabled) continue;
    physics::Pose pose = c->currentPose();
    const physics::Pose& last = c->lastPose_;
    if (pose.position == last.position && pose.rotation == last.rotation && pose.scale == last.scale) continue;
    if (world_.isController(c->id_)) world_.teleport(c->id_, pose.position);
    else world_.setPose(c->id_, pose);
    c->lastPose_ = pose;
  }
}

// Bodies moved: their objects follow.
void ScenePhysics::syncFromWorld() {
  for (Rigidbody* b : bodies_) {
    Collider* c = b->collider_.get();
    if (!c || !c->lastEnabled_) continue;
    physics::Pose pose = world_.pose(c->id_);
    c->transform().setPosition(pose.position);
    c->lastPose_.position = pose.position;
  }
}

void ScenePhysics::step(float dt) {
  syncToWorld();
  world_.step(dt);
  syncFromWorld();
  dispatch();
}

void ScenePhysics::dispatch() { world_.dispatchEvents(*this); }

namespace {

enum class Until { Destroyed, AllHeard };

// Every component of the object hears it, enabled or not. A collision stops at the object's destruction; a trigger
// entry reaches all of its components, so an object spent in a callback still hears the rest of what it met.
template <class F>
void tell(Engine& engine, GameObject& object, const char* callback, Until until, F&& f) {
  if (until == Until::Destroyed && object.destroyed()) return;
  std::vector<Component*> listeners;
  listeners.reserve(object.components().size());
  for (const auto& c : object.components()) listeners.push_back(c.get());
  for (Component* c : listeners) {
    if (until == Until::Destroyed && object.destroyed()) return;
    engine.guard(*c, callback, [&] { f(*c); });
  }
}

}  // namespace

void ScenePhysics::onTriggerEntry(const physics::TriggerEntry& e) {
  Collider* trigger = colliderOf(e.trigger);
  Collider* other = colliderOf(e.other);
  if (!trigger || !other) return;
  // Entries come in the order the mover met the triggers. An object destroyed by an earlier one (a projectile
  // spent on the first hit zone along its way) no longer reaches other objects; its own components still hear the
  // entry, this frame, as they would have heard it before the destruction.
  GameObject& a = trigger->gameObject();
  GameObject& b = other->gameObject();
  if (!b.destroyed()) tell(engine_, a, "onTriggerEnter", Until::AllHeard, [&](Component& c) { c.onTriggerEnter(*other); });
  if (!a.destroyed()) tell(engine_, b, "onTriggerEnter", Until::AllHeard, [&](Component& c) { c.onTriggerEnter(*trigger); });
}

void ScenePhysics::onCollision(const physics::Collision& e) {
  Collider* body = colliderOf(e.body);
  Collider* other = colliderOf(e.other);
  if (!body || !other) return;
  Collision toBody{other, &other->gameObject(), e.point, e.normal, e.relativeVelocity};
  Collision toOther{body, &body->gameObject(), e.point, -e.normal, -e.relativeVelocity};
  tell(engine_, body->gameObject(), "onCollisionEnter", Until::Destroyed, [&](Component& c) { c.onCollisionEnter(toBody); });
  tell(engine_, other->gameObject(), "onCollisionEnter", Until::Destroyed, [&](Component& c) { c.onCollisionEnter(toOther); });
}

void ScenePhysics::onControllerHit(const physics::ControllerHit& e) {
  Collider* controller = colliderOf(e.controller);
  Collider* other = colliderOf(e.other);
  if (!controller || !other) return;
  ControllerHit hit{other, &other->gameObject(), e.point, e.normal, e.moveDirection};
  tell(engine_, controller->gameObject(), "onControllerColliderHit", Until::Destroyed,
       [&](Component& c) { c.onControllerColliderHit(hit); });
}

}  // namespace bs
