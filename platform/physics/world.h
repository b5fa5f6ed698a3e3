#pragma once
// A physics world of colliders, rigid bodies and character controllers, addressed by ColliderId. It knows nothing of
// scene objects: the owner keeps its own handle in each collider's user value and moves colliders by pose.
//
// Bodies move by exact sweeps, so a small fast one never passes through a thin wall or trigger between two steps. A
// body that hits a solid stops at the contact, loses the part of its velocity going into the surface and slides on
// along it for the rest of the step. A collider without a body stands still unless moved by setPose(); two such
// colliders never report an entry into each other. Static colliders stay filed in the broadphase until they move.
//
// One thread: even the const queries use scratch space inside the world.
//
// Time: the world moves in fixed steps (1/50 s by default). A force added with addForce() acts for one step, so its
// velocity change is force × step / mass: a force of 2000 on a mass of 1 launches at 40 units/s, 6000 at 120.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/controller.h"
#include "platform/physics/events.h"
#include "platform/physics/id.h"
#include "platform/physics/layers.h"
#include "platform/physics/shapes.h"

namespace bs::physics {

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct WorldSettings {
  float fixedStep = 1.0f / 50.0f;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float cellSize = 4.0f;       // of the broadphase grid
  int maxStepsPerAdvance = 8;  // advance() drops time beyond this many steps rather than fall further behind
  bool bruteForce = false;     // test everything against everything: the reference for tests and benchmarks
};

struct RayHit {
  ColliderId collider;
  float distance = 0;
  Vec3 point;
  Vec3 normal;
  uint64_t user = 0;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(World&&) noexcept;
  World& operator=(World&&) noexcept;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const WorldSettings& settings() const;

  // Colliders. Calls with a dead id do nothing and queries on it read defaults.
  ColliderId add(const ColliderDesc& desc);
  void remove(ColliderId id);
  bool isAlive(ColliderId id) const;
  void setPose(ColliderId id, const Pose& pose);  // moves without sweeping (a teleport for bodies)
  Pose pose(ColliderId id) const;
  void setShape(ColliderId id, const Shape& shape, Vec3 center);
  void setEnabled(ColliderId id, bool enabled);  // a disabled collider is invisible; re-enabled, it enters anew
  bool isEnabled(ColliderId id) const;
  void setLayer(ColliderId id, int layer);
  int layer(ColliderId id) const;
  // Which layers meet (every pair, until this is called).
  void setLayerMatrix(const LayerMatrix& matrix);
  void setTrigger(ColliderId id, bool trigger);
  bool isTrigger(ColliderId id) const;
  uint64_t user(ColliderId id) const;

  // Rigid bodies, one per collider.
  bool addBody(ColliderId id, const BodyDesc& desc);
  void removeBody(ColliderId id);
  bool hasBody(ColliderId id) const;
  void addForce(ColliderId id, Vec3 force);  // acts during the next step only
  void setVelocity(ColliderId id, Vec3 velocity);
  Vec3 velocity(ColliderId id) const;
  void setMass(ColliderId id, float mass);
  void setUseGravity(ColliderId id, bool useGravity);

  // Character controllers: capsule colliders moved by their owner. Bodies hit them; they do not push bodies and
  // walk through them (a projectile's own sweep reports the contact).
  ColliderId addController(const ControllerDesc& desc);
  bool isController(ColliderId id) const;
  MoveResult move(ColliderId id, Vec3 displacement);
  // Moves at `velocity` (its y ignored) for `dt` seconds, falling under gravity while off the ground.
  MoveResult simpleMove(ColliderId id, Vec3 velocity, float dt);
  void teleport(ColliderId id, Vec3 position);
  bool isGrounded(ColliderId id) const;

  // Time. step() advances one step of `dt` (the fixed step by default); advance() runs the fixed steps that are due
  // after `frameDt` more seconds and returns how many ran, dispatching events to `listener` after each one.
  void step();
  void step(float dt);
  int advance(float frameDt, EventListener* listener = nullptr);

  // Events raised since they were last taken, in order. An event whose colliders have since been removed or
  // disabled stays in this list (check isAlive()) but dispatchEvents() skips it, also when an earlier event's
  // handler removed it.
  const std::vector<Event>& events() const;
  std::vector<Event> takeEvents();
  void dispatchEvents(EventListener& listener);

  // Ray casts hit every enabled collider whose layer is in `mask`, triggers included: a trigger is kept out of a
  // ray only by its layer. Solids for walkers only are never hit. A collider that contains the origin is not hit. `direction` need not be unit length.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                LayerMask mask = kAllLayers) const;
  // Every hit along the ray, nearest first (ties by collider index).
  std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                 LayerMask mask = kAllLayers) const;

  struct Impl;  // the storage, in platform/physics/internal/world_impl.h

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs::physics
