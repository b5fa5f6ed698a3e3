/*
 * Fires this weapon's two kinds of beam. The single shot is handed whole to fireBeamShot, while
 * one press of the ultra beam queues both its beginning and its end, and NowShot carries the
 * spawned beam from the first delayed call to the second.
 */
#include "combat/multi_shooter.h"

#include "combat/shots.h"
#include "effects/beam_param.h"
#include "platform/anim/animation.h"

namespace bs {

void MultiShooter::beamshot() { fireBeamShot(*this, Shot1, Wave); }

void MultiShooter::gerobeamshot() {
  ultra_fire_btn->setActive(false);
  gun->get<Animation>()->play("SMGToSniper");
  invoke("startbeam", kBeamStartDelay);
  invoke("stopbeam", kBeamStopDelay);
}

void MultiShooter::startbeam() {
  UltraShooting->setActive(true);
  spawnWave(*this, Wave, kFullWaveScale);
  GameObject& beam = spawn(Shot2, transform().position(), transform().rotation());
  NowShot = beam;
  // A continuous beam turns and moves with the gun.
  if (beam.get<BeamParam>()->bGero) beam.transform().setParent(&gameObject(), true);
  const float s = get<BeamParam>()->Scale;
  beam.transform().setLocalScale({s, s, s});
  // Copies only the look, so the spawned beam keeps its template's bGero and bEnd.
  beam.get<BeamParam>()->SetBeamParam(*get<BeamParam>());
}

void MultiShooter::stopbeam() {
  UltraShooting->setActive(false);
  gun->get<Animation>()->play("SniperToSMG");
  if (NowShot) NowShot->get<BeamParam>()->bEnd = true;  // it fades out and ends by itself
}

}  // namespace bs
