/*
 * Launches the player's projectiles, counting each shot for the HUD and playing its sound; the
 * single-shot gun also animates its model first.
 */
#include "combat/shooting.h"

#include "combat/feedback.h"
#include "combat/shots.h"
#include "platform/anim/animation.h"
#include "platform/time/clock.h"

namespace bs {

namespace {
constexpr char kGunClip[] = "Take 001";
}  // namespace

// Fire plays its sound through this handle, so start must run first.
void Shooting::start() { bulletAudio = get<AudioSource>(); }

void Shooting::Fire() {
  // The animations come first: a gun part that is missing means no shot at all.
  gun1->get<Animation>()->play(kGunClip);
  gun2->get<Animation>()->play(kGunClip);
  gun3->get<Animation>()->play(kGunClip);
  gun4->get<Animation>()->play(kGunClip);
  fireProjectile(*this, bullet, bulletSpeed);
  Feedback::shot();
  bulletAudio->play();
}

float heldCadence(const Button& button) {
  // The first binding that matches a weapon row wins: a Shooting target with handler "fire2" gives
  // 0.1 seconds.
  for (const HandlerBinding& b : button.onClick)
    if (b.method && dynamic_cast<Shooting*>(b.target.get()))
      if (const WeaponRow* w = weaponFiredBy(b.method->name)) return w->cadence;
  return 0;
}

void UltraShooting::start() { bulletAudio = get<AudioSource>(); }

void UltraShooting::update() {
  // The rate follows the frame rate: 60 running frames launch 60 projectiles.
  if (time().deltaTime > 0.0f) Fire();
}

void UltraShooting::Fire() {
  fireProjectile(*this, bullet, bulletSpeed);
  Feedback::shot();
  bulletAudio->play();
}

}  // namespace bs
