#pragma once
// The first-person character controller: an upright capsule moved by displacements, sliding along walls, climbing
// small steps and keeping to the ground. It ignores rotation.
#include <cstdint>

#include "platform/math/vec.h"

namespace bs::physics {

struct ControllerDesc {
  Vec3 position;  // the object's position; the capsule's centre is position + center
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;       // including both caps
  float stepOffset = 0.3f;   // the highest step it climbs, and how far it drops to stay on the ground
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
  float skinWidth = 0.02f;   // the gap it keeps to what it touches
  int layer = 0;
  bool enabled = true;
  uint64_t user = 0;
};

// Which part of the capsule touched something during a move.
enum CollisionFlags : uint8_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

struct MoveResult {
  uint8_t flags = kCollidedNone;
  bool grounded = false;  // standing on a surface no steeper than the slope limit
  Vec3 position;          // the object's position after the move
};

}  // namespace bs::physics
