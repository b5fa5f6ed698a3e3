#pragma once
// What physics tells components after each step.
#include "platform/math/vec.h"
#include "platform/scene/fwd.h"

namespace bs {

class Collider;

// A body touched a solid collider; each side is told about the other.
struct Collision {
  Collider* collider = nullptr;  // the other side's collider
  GameObject* gameObject = nullptr;
  Vec3 point{};
  Vec3 normal{};
  Vec3 relativeVelocity{};
};

// The character controller ran into a collider while moving.
struct ControllerHit {
  Collider* collider = nullptr;  // what was hit
  GameObject* gameObject = nullptr;
  Vec3 point{};
  Vec3 normal{};
  Vec3 moveDirection{};
};

}  // namespace bs
