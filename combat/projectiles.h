#pragma once
// Behaviours that projectile templates carry.
#include "platform/physics/scene/colliders.h"

namespace bs {

// A small nudge when it starts, and an end at the first solid it meets, unless that is another "Bullet": the
// rapid stream of "Bullet" projectiles would otherwise end itself in its own spray.
class BasicBullet : public Component {
 public:
  void start() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Vec3 Vec{0, 0, 0.00005f};  // world axes, applied once
};

// Writes "enemy" to the log when an enemy's body enters its trigger; nothing else.
class Bullet5 : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bs
