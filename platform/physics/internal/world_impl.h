#pragma once
// The world's storage, shared by the files that implement it (world.cpp, step.cpp, controller.cpp, query.cpp).
#include <cstdint>
#include <vector>

#include "platform/physics/internal/geometry.h"
#include "platform/physics/internal/grid.h"
#include "platform/physics/internal/sweep.h"
#include "platform/physics/world.h"

namespace bs::physics {

namespace internal {

struct BodyState {
  float invMass = 1;
  bool useGravity = true;
  Vec3 velocity;
  Vec3 force;  // gathered until the next step
};

struct ControllerState {
  float stepOffset = 0.3f;
  float slopeCos = 0.7071f;  // cosine of the slope limit: normals with at least this much y are ground
  float skin = 0.02f;
  bool grounded = false;
  float fallSpeed = 0;  // simpleMove's own vertical speed
};

struct Slot {
  uint32_t generation = 0;
  bool alive = false;
  bool enabled = true;
  bool trigger = false;
  bool walkersOnly = false;  // blocks controllers and nothing else
  int layer = 0;
  uint64_t user = 0;
  Shape shape;
  Vec3 center;
  Pose pose;
  Placed placed;  // the shape in world space, kept in step with the pose
  Aabb bounds;
  bool hasBody = false;
  BodyState body;
  bool isController = false;
  ControllerState controller;

  bool moves() const { return hasBody || isController; }
};

// Two slot indices, the lower first, as one sortable key.
using PairKey = uint64_t;
inline PairKey pairKey(uint32_t a, uint32_t b) {
  return a < b ? (static_cast<uint64_t>(a) << 32 | b) : (static_cast<uint64_t>(b) << 32 | a);
}
inline uint32_t lowOf(PairKey k) { return static_cast<uint32_t>(k >> 32); }
inline uint32_t highOf(PairKey k) { return static_cast<uint32_t>(k); }

struct SolidHit {
  uint32_t other = 0;
  SweepHit hit;
  Vec3 moverCenter;  // where the mover's shape stood at the contact
};

// One body's motion through a step.
struct Plan {
  uint32_t slot = 0;
  Vec3 motion;  // planned displacement
  Aabb swept;
  Placed start;
  bool hit = false;  // first contact with a solid that is not a body
  SolidHit first;
  bool stoppedByBody = false;
  float stopT = 1;
  Vec3 stopNormal;
  uint32_t nearBegin = 0, nearEnd = 0;  // its candidates in Impl::near_
  uint32_t legBegin = 0, legEnd = 0;    // the straight pieces it travelled, in Impl::legs_
  float way = 0;                        // the length of those pieces together
};

// A trigger pair touched in a step, and when: the fraction of the mover's way through the step at the first touch.
struct Touch {
  PairKey key = 0;
  float when = 0;
};

// A contact that began in a step, with how far along its way the body had come (its plan's `way` then tells when).
struct Contact {
  Collision event;
  uint32_t plan = 0;
  float along = 0;
};

// An event of the step and when it happened, for handing them out in the order they happened.
struct TimedEvent {
  float when = 0;
  Event event;
};

struct BodyContact {
  float t = 0;
  uint32_t a = 0, b = 0;  // plan indices, a < b
  SweepHit hit;
};

}  // namespace internal

struct World::Impl {
  explicit Impl(WorldSettings s) : settings(s), grid(s.cellSize) {}

  WorldSettings settings;
  LayerMatrix matrix;
  std::vector<internal::Slot> slots;
  std::vector<uint32_t> freeSlots;    // reused last-freed first
  std::vector<uint32_t> bodies;       // ascending
  std::vector<uint32_t> controllers;  // ascending
  internal::Grid grid;
  std::vector<Event> events;
  std::vector<internal::PairKey> inside;            // trigger pairs overlapping after the last step, sorted
  std::vector<internal::PairKey> contacts;          // body contacts after the last step, sorted
  std::vector<internal::PairKey> touchedSinceStep;  // trigger pairs touched by controller moves
  float accumulator = 0;

  // Scratch kept between calls so that a step allocates nothing once warm.
  std::vector<internal::Plan> plans_;
  std::vector<int32_t> planOf_;
  std::vector<uint32_t> near_;
  std::vector<internal::BodyContact> bodyContacts_;
  std::vector<Vec3> legs_;
  std::vector<internal::PairKey> touched_, insideNow_, contactsNow_;
  std::vector<internal::Touch> touches_, entries_;
  std::vector<internal::Contact> contactsBegun_;
  std::vector<internal::TimedEvent> timed_;
  mutable std::vector<uint32_t> scratchIds_;

  // world.cpp
  internal::Slot* get(ColliderId id);
  const internal::Slot* get(ColliderId id) const;
  ColliderId idOf(uint32_t slot) const { return {slot, slots[slot].generation}; }
  bool usable(uint32_t slot) const { return slots[slot].alive && slots[slot].enabled; }
  // Whether two colliders' layers meet at all.
  // Whether two colliders can touch at all: their layers meet, and a solid for walkers only meets controllers only.
  bool meet(uint32_t a, uint32_t b) const {
    const internal::Slot& x = slots[a];
    const internal::Slot& y = slots[b];
    if ((x.walkersOnly && !y.isController) || (y.walkersOnly && !x.isController)) return false;
    return matrix.meets(x.layer, y.layer);
  }
  uint32_t addSlot();
  void place(uint32_t slot);
  void refile(uint32_t slot);
  void forget(uint32_t slot);
  template <class F>
  void forEachNear(const internal::Aabb& box, F&& visit) const {
    if (settings.bruteForce) {
      for (uint32_t j = 0; j < slots.size(); ++j)
        if (slots[j].alive) visit(j);
    } else {
      grid.query(box, visit);
    }
  }

  // step.cpp: step() runs the stages below it in order
  void step(float dt);
  void clearStepScratch();
  void planDisplacements(float dt);
  void findWhatBodiesMeet();
  void stopBodiesThatMeet();
  void moveBodies();
  void gatherTriggerTouches();
  void reportEntriesAndContacts();
  void keepWhatIsInside();
  void keepLastingContacts();
  void refileMovedBodies();
  // A body's box over its planned way this step, or a collider's own box when it has no plan.
  const internal::Aabb& sweptOf(uint32_t slot) const;
  bool firstSolidHit(uint32_t self, const internal::Placed& mover, Vec3 motion, internal::SolidHit& out) const;
  void touchSolid(uint32_t plan, const internal::SolidHit& hit, Vec3 otherVelocity, float along);

  // controller.cpp
  MoveResult move(uint32_t slot, Vec3 displacement);
  bool controllerSweep(uint32_t self, const internal::Placed& at, Vec3 motion, internal::SolidHit& out) const;
  void slide(uint32_t self, internal::Placed& at, Vec3 motion, bool steepIsWall, std::vector<Vec3>& legs,
             std::vector<internal::SolidHit>& hits) const;
  bool stepUp(uint32_t self, const internal::Placed& start, Vec3 sideways, internal::Placed& at,
              std::vector<Vec3>& legs, std::vector<internal::SolidHit>& hits) const;
  void touchTriggers(uint32_t self, const internal::Placed& start, const std::vector<Vec3>& legs);
  bool onGround(uint32_t self, const internal::Placed& at) const;
  bool supports(uint32_t self, const internal::SolidHit& hit) const;
  void depenetrate(uint32_t self);

  // query.cpp
  template <class F>
  void forEachAlongRay(Vec3 origin, Vec3 dir, float maxT, const float& limit, F&& visit) const {
    if (settings.bruteForce) {
      for (uint32_t j = 0; j < slots.size(); ++j)
        if (slots[j].alive) visit(j);
    } else {
      grid.traverse(origin, dir, maxT, limit, visit);
    }
  }
};

}  // namespace bs::physics
