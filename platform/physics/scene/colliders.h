#pragma once
// The scene's side of physics: colliders, rigid bodies and the character controller as components of scene
// objects. Each registers with its scene's physics world when its object first becomes active, follows the object
// while it moves, and goes with it.
#include <limits>

#include "platform/physics/world.h"
#include "platform/scene/game_object.h"

namespace bs {

class ScenePhysics;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};
  // Map geometry that never moves: its pose is read once, not every step.
  bool isStatic = false;
  // Stops the player's body and nothing else: projectiles, rays and triggers pass through (a soldier's body).
  bool walkersOnly = false;

  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  void awake() override { ensureRegistered(); }
  physics::ColliderId id() const { return id_; }
  bool registered() const { return !id_.empty(); }
  void ensureRegistered();
  // The Rigidbody on the same object, if any.
  Ref<class Rigidbody> attachedRigidbody() const;

 protected:
  friend class ScenePhysics;
  friend class Rigidbody;
  virtual physics::Shape shape() const = 0;
  virtual physics::ColliderId addTo(physics::World& world, const physics::ColliderDesc& desc);
  physics::Pose currentPose() const;

  ScenePhysics* physics_ = nullptr;
  physics::ColliderId id_;
  physics::Pose lastPose_;
  bool lastEnabled_ = true;
  bool lastTrigger_ = false;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void describe(TypeBuilder<SphereCollider>& t);

 protected:
  physics::Shape shape() const override { return physics::Sphere{radius}; }
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void describe(TypeBuilder<BoxCollider>& t);

 protected:
  physics::Shape shape() const override { return physics::Box{size * 0.5f}; }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  static void describe(TypeBuilder<CapsuleCollider>& t);

 protected:
  physics::Shape shape() const override { return physics::Capsule{radius, height}; }
};

// Moves its object by velocity, gravity and forces. A force acts for one physics step (1/50 s): a force of
// 2000 on a mass of 1 launches at 40 units/s.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) : Component(other), mass(other.mass), useGravity(other.useGravity) {}
  ~Rigidbody() override;
  void awake() override;
  void addForce(Vec3 force);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  static void describe(TypeBuilder<Rigidbody>& t);

 private:
  friend class ScenePhysics;
  Ref<Collider> collider_;
  ScenePhysics* physics_ = nullptr;  // its own, since its collider may go first
  Vec3 pendingForce_{};  // forces added before the body joined the world
};

// The player's body: an upright capsule moved by move(), sliding along walls and climbing small steps. It hits
// colliders (reported to its object's components) and enters triggers like any collider.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.02f;

  physics::MoveResult move(Vec3 displacement);
  bool isGrounded() const;
  static void describe(TypeBuilder<CharacterController>& t);

 protected:
  physics::Shape shape() const override { return physics::Capsule{radius, height}; }
  physics::ColliderId addTo(physics::World& world, const physics::ColliderDesc& desc) override;
};

// What a ray found.
struct RaycastHit {
  Collider* collider = nullptr;
  float distance = 0;
  Vec3 point{};
  Vec3 normal{};
  GameObject& gameObject() const { return collider->gameObject(); }
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The closest collider of the running scene along a ray whose layer is in `mask` (triggers included).
bool raycast(Scene& scene, Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t mask = physics::kAllLayers);

// Layer names from the project settings. A name that does not exist gives -1.
physics::LayerNames& layerNames();
int nameToLayer(std::string_view name);

}  // namespace bs
