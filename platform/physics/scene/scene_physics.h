#pragma once
// A scene's physics world and the bridge between its events and the scene's components.
#include <vector>

#include "platform/physics/scene/colliders.h"
#include "platform/scene/scene.h"

namespace bs {

class ScenePhysics : public PhysicsScene, private physics::EventListener {
 public:
  explicit ScenePhysics(Engine& engine) : engine_(engine) { world_.setLayerMatrix(physics::layerMatrix()); }
  // The physics of `scene`, made on first use.
  static ScenePhysics& of(Scene& scene);

  physics::World& world() { return world_; }
  void step(float dt) override;

  void add(Collider& c) { colliders_.push_back(&c); }
  void forget(Collider& c);
  void addBody(Rigidbody& body) { bodies_.push_back(&body); }
  void forgetBody(Rigidbody& body);
  // Hand out what the world recorded (trigger entries, collisions, controller hits) to the components.
  void dispatch();

 private:
  void syncToWorld();
  void syncFromWorld();
  void onTriggerEntry(const physics::TriggerEntry& e) override;
  void onCollision(const physics::Collision& e) override;
  void onControllerHit(const physics::ControllerHit& e) override;
  Collider* colliderOf(physics::ColliderId id) const;

  Engine& engine_;
  physics::World world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
};

}  // namespace bs
