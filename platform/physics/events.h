#pragma once
// What a step reports. Events are gathered while the world moves and handed out after it, in a stable order.
#include <variant>

#include "platform/math/vec.h"
#include "platform/physics/id.h"

namespace bs::physics {

// A collider entered a trigger. Reported once per entry: not again while it stays inside, again after it has left.
// Only pairs with a moving party (a body or a character controller) are tested. For two triggers, `trigger` is the
// one that stood still (or the older one when both move); the owner may hand the event to both objects.
struct TriggerEntry {
  ColliderId trigger;
  ColliderId other;
};

// A body started touching a solid collider (a static one, a controller, or another body). Reported when the contact
// begins, not again while the body rests on or slides along it.
struct Collision {
  ColliderId body;
  ColliderId other;
  Vec3 point;
  Vec3 normal;            // from `other` towards `body`
  Vec3 relativeVelocity;  // the body's velocity minus the other's, before the contact
};

// A character controller's move ran into a solid collider. Reported for every move that touches it.
struct ControllerHit {
  ColliderId controller;
  ColliderId other;
  Vec3 point;
  Vec3 normal;         // from `other` towards the controller
  Vec3 moveDirection;  // unit direction of the move's displacement
  float moveLength = 0;
};

using Event = std::variant<TriggerEntry, Collision, ControllerHit>;

// Receives events from World::dispatchEvents(); every method is optional.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void onTriggerEntry(const TriggerEntry&) {}
  virtual void onCollision(const Collision&) {}
  virtual void onControllerHit(const ControllerHit&) {}
};

}  // namespace bs::physics
