/*
 * Spawns projectiles, beams and rings at the muzzle's position and rotation, then sets up the
 * copies. Beam shots and rings also read the muzzle's BeamParam, so a component that fires them
 * needs one beside it.
 */
#include "combat/shots.h"

#include "effects/beam_param.h"
#include "effects/beam_wave.h"
#include "platform/physics/scene/colliders.h"

namespace bs {

GameObject& fireProjectile(const Component& muzzle, const Prefab& bullet, float force) {
  GameObject& copy = muzzle.spawn(bullet, muzzle.transform().position(), muzzle.transform().rotation());
  copy.get<Rigidbody>()->addForce(copy.transform().forward() * force);
  muzzle.destroy(copy, kProjectileLifetime);
  return copy;
}

GameObject& spawnWave(const Component& muzzle, const Prefab& wave, float scale) {
  GameObject& ring = muzzle.spawn(wave, muzzle.transform().position(), muzzle.transform().rotation());
  // Multiplies the template's own scale instead of replacing it: a ring authored at 2 ends at 0.5
  // for a factor of 0.25.
  ring.transform().setLocalScale(ring.transform().localScale() * scale);
  ring.transform().rotate(-Vec3::right(), kWaveTurnDegrees);
  ring.get<BeamWave>()->col = muzzle.get<BeamParam>()->BeamColor;
  return ring;
}

void fireBeamShot(const Component& muzzle, const Prefab& shot, const Prefab& wave) {
  GameObject& beam = muzzle.spawn(shot, muzzle.transform().position(), muzzle.transform().rotation());
  beam.get<BeamParam>()->SetBeamParam(*muzzle.get<BeamParam>());
  spawnWave(muzzle, wave, kBeamShotWaveScale);
}

}  // namespace bs
