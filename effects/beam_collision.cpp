/*
 * Casts a ray along the beam every frame until an obstacle lies within the line's current length,
 * then freezes that shared length and spawns the effect there.
 */
#include "effects/beam_collision.h"

#include "effects/beam_rays.h"

namespace bs {

void BeamCollision::start() {
  BL = transform().find("BeamLine")->get<BeamLine>()->sharedLength();
  BP = rootBeamParam(gameObject());
}

void BeamCollision::update() {
  int noBeamHit = noBeamHitLayer();
  // Without a HitEffect the line isn't stopped either.
  if (!HitEffect.alive() || bHit) return;
  RaycastHit hit;
  if (!raycast(scene(), transform().position(), transform().forward(), hit, kInfinity, beamRayMask(noBeamHit)))
    return;
  float d = hit.distance;
  // With an obstacle at 10, a length of 8 keeps waiting, while 12 is cut back to 10.
  if (!(d < BL->GetNowLength())) return;  // the obstacle counts once the growing line has reached it
  BL->StopLength(d);
  bHit = true;
  GameObject& effect = spawn(HitEffect, transform().position() + transform().forward() * d, hitRotation(hit.normal));
  effect.get<BeamParam>()->SetBeamParam(*BP);
  effect.transform().setLocalScale(transform().localScale());
}

Quat BeamCollision::hitRotation(Vec3 normal) const {
  if (Reflect) return Quat::lookRotation(reflect(transform().forward(), normal), Vec3::up());
  return Quat::axisAngle(transform().up(), 180) * transform().rotation();
}

}  // namespace bs
