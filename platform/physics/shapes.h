#pragma once
// What a collider is: its shape, where it sits, and how the world treats it.
#include <cstdint>
#include <variant>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bs::physics {

struct Sphere {
  float radius = 0.5f;
};

// Upright along the local y axis; the height includes both caps. A height below twice the radius makes a sphere.
struct Capsule {
  float radius = 0.5f;
  float height = 2.0f;
};

// Oriented by the pose's rotation.
struct Box {
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};

using Shape = std::variant<Sphere, Capsule, Box>;

// Where a collider's object stands. Scale is applied simply: a box scales per axis; a sphere takes the largest
// axis; a capsule's height takes y and its radius the larger of x and z.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
};

struct ColliderDesc {
  Shape shape = Sphere{};
  Vec3 center;  // the shape's centre in the object's local axes
  Pose pose;
  bool trigger = false;  // a trigger reports entries and blocks nothing
  // A solid to character controllers only: bodies, rays and triggers pass through it as if it were not there (a
  // soldier's body stops the player walking into it, while shots still reach its hit zone).
  bool walkersOnly = false;
  int layer = 0;         // 0..31
  bool enabled = true;
  uint64_t user = 0;  // the owner's value, handed back with every hit and event (the scene keeps its object there)
};

// A rigid body moves its collider by velocity, forces and gravity. It translates only; it does not spin.
struct BodyDesc {
  float mass = 1.0f;
  bool useGravity = true;
  Vec3 velocity;
};

}  // namespace bs::physics
