#include "effects/shot_particle_emitter.h"

#include "platform/render/line_renderer.h"
#include "platform/time/clock.h"

namespace bs {

void ShotParticleEmitter::start() {
  ShotPower = 0;
  Rld = 0;
}

void ShotParticleEmitter::update() {
  // The countdown is in frames of play: a frame with no game time neither counts down nor bursts, so streaks do
  // not pile up over a pause and the rhythm carries on where it stopped.
  if (time().deltaTime <= 0.0f) return;
  Rld = Rld - 1;
  if (Rld >= 0) return;
  if (ShotPower == 0) return;  // the countdown goes on falling, so the next non-zero power bursts at once
  Rld = RldTime;
  if (ShotPower < 0) return;
  for (float k = ShotPower; k >= 0; k = k - 1) spawnStreak();
}

void ShotParticleEmitter::spawnStreak() {
  float a1 = random().value() * Disturbance + Disturbance * -0.5f;
  Quat R1 = Quat::axisAngle(transform().right(), a1);
  float a2 = random().value() * Disturbance + Disturbance * -0.5f;
  Quat R2 = Quat::axisAngle(transform().up(), a2);
  GameObject& streak = spawn(ShotParticle, Vec3::zero(), R1 * R2);
  streak.get<LineRenderer>()->setColor(col);
  // The streak draws from its parent's position, so its own position does not matter.
  streak.transform().setParent(transform().parentObject());
}

}  // namespace bs
