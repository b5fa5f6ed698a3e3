/*
 * Turns look and move input into a yaw of the body, a pitch of the head and one controller move
 * per update, with the fall speed carried over between updates.
 */
#include "platform/physics/scene/first_person.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input/input.h"

namespace bs {

void FirstPersonBody::update() {
  PlayerInput& in = input();
  Vec2 look = in.takeLook();
  transform().rotate(Vec3::up(), look.x);
  pitch_ = std::clamp(pitch_ - look.y, -maxPitch, maxPitch);
  if (Ref<GameObject> h = head) h->transform().setLocalRotation(Quat::axisAngle(Vec3::right(), pitch_));

  float dt = time().deltaTime;
  Vec3 forward = normalized(Vec3{transform().forward().x, 0, transform().forward().z});
  Vec3 right = normalized(Vec3{transform().right().x, 0, transform().right().z});
  Vec3 walk = (right * std::clamp(in.move.x, -1.0f, 1.0f) + forward * std::clamp(in.move.y, -1.0f, 1.0f)) * walkSpeed;

  CharacterController& body = *get<CharacterController>();
  fallSpeed_ = body.isGrounded() ? 0.0f : fallSpeed_ + gravity * dt;
  // The extra 0.5 presses a standing body down, so that the move can still meet the ground: with
  // fallSpeed_ at 0 and dt at 0.02 it goes down by 0.01.
  physics::MoveResult r = body.move((walk + Vec3{0, -fallSpeed_ - 0.5f, 0}) * dt);
  if (r.grounded) fallSpeed_ = 0.0f;
}

void FirstPersonBody::describe(TypeBuilder<FirstPersonBody>& t) {
  t.field("walkSpeed", &FirstPersonBody::walkSpeed)
      .field("gravity", &FirstPersonBody::gravity)
      .field("maxPitch", &FirstPersonBody::maxPitch)
      .field("head", &FirstPersonBody::head);
}

}  // namespace bs
