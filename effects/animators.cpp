/*
 * Turns objects frame by frame and starts a run clip.
 */
#include "effects/animators.h"

#include "platform/anim/animation.h"
#include "platform/time/clock.h"

namespace bs {

void RandomRotate::start() {
  rot = random().value() * 360;
  add_rot = random().range(720, 3600);
}

void RandomRotate::update() {
  transform().rotate(Vec3::forward(), rot);
  // Grows per frame, whatever the frame time: from 90 with a step of 1000, the turns are 90, 1090,
  // 2090 degrees.
  rot = rot + add_rot;
}

void roter3::update() {
  Vec3 center = centerpoint->transform().position();
  Quat turn = Quat::axisAngle(Vec3::up(), time().deltaTime * 25);
  // Turning the offset keeps the orbit's radius; 0.02 s gives half a degree.
  transform().setPosition(center + turn * (transform().position() - center));
  transform().setRotation(normalized(turn * transform().rotation()));
}

void LookAt::update() {
  if (target) transform().lookAt(target->transform().position(), Vec3::up());  // no target: nothing
}

void Runanim::start() { player->get<Animation>()->play("Run_Forward_Weapon"); }

}  // namespace bs
