#include "effects/gero_beam.h"

#include <algorithm>

#include "effects/beam_rays.h"
#include "effects/scale_wiggle.h"
#include "platform/physics/scene/colliders.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"

namespace bs {

void GeroBeam::start() {
  BP = get<BeamParam>();
  NowLength = 0;
  LRSize = 16;
  LR = get<LineRenderer>();
  HitObj = transform().find("GeroBeamHit")->get<GeroBeamHit>();
  SHP_Emitter = transform().find("ShotParticle_Emitter")->get<ShotParticleEmitter>();
  Flash = transform().find("BeamFlash");
  F_Vec.resize(static_cast<std::size_t>(LRSize + 1));  // allocated once, shifted in place every frame
  points_.resize(static_cast<std::size_t>(LRSize + 1));
  FlashSize = Flash->transform().localScale().x;
  for (Vec3& direction : F_Vec) direction = transform().forward();
}

void GeroBeam::update() {
  if (BP->bEnd) end();
  else SHP_Emitter->ShotPower = 1;

  NowLength = std::min(1.0f, NowLength + AddLength);

  LR->setWidth(Width * BP->Scale);
  LR->setColor(BP->BeamColor);
  MaxLength = BP->MaxLength;

  for (int32_t i = LRSize - 1; i >= 1; --i) F_Vec[i] = F_Vec[i - 1];
  F_Vec[0] = transform().forward();
  F_Vec[LRSize] = F_Vec[LRSize - 1];

  float c = MaxLength / static_cast<float>(LRSize);  // one segment's length
  drawPoints(c);
  NowLengthGlobal = NowLength * static_cast<float>(LRSize);
  bool hit = searchObstacle(c);

  float s = FlashSize * Width * 5;
  Flash->get<ScaleWiggle>()->DefScale = {s, s, s};
  HitObj->SetViewPat(hit && !BP->bEnd);

  Material& beam = get<Renderer>()->material();
  beam.setFloat("_AddTex", ((static_cast<float>(time().frameCount) * -0.05f) * BP->AnimationSpd) * 10);
  beam.setFloat("_BeamLength", NowLength);
  Flash->get<Renderer>()->material().setColor("_Color", BP->BeamColor * 2);
  SHP_Emitter->col = BP->BeamColor * 2;
  HitObj->col = BP->BeamColor * 2;
}

void GeroBeam::end() {
  BP->Scale = BP->Scale * 0.9f;
  SHP_Emitter->ShotPower = 0;
  Width = Width * 0.9f;
  // Asked for once: later requests would not bring the end any closer.
  if (Width < 0.01f && !destroyRequested_) {
    destroy(gameObject(), 2.0f);
    destroyRequested_ = true;
  }
}

// P(i) = position + c * (H(0) + ... + H(i - 1)): the 17 points span the 16 segments the obstacle search casts
// along, so the line reaches the full length, and "_BeamLength" (a fraction of it) ends on the hit marker.
void GeroBeam::drawPoints(float c) {
  Vec3 origin = transform().position();
  Vec3 sum = Vec3::zero();
  for (int32_t i = 0; i <= LRSize; ++i) {
    points_[i] = origin + c * sum;
    LR->setPosition(i, points_[i]);
    sum = sum + F_Vec[i];
  }
}

// Ray casts along the grown segments up to the first obstacle, which cuts the beam short there.
bool GeroBeam::searchObstacle(float c) {
  if (!(Width >= 0.01f && LRSize >= 1)) return false;
  physics::LayerMask mask = beamRayMask(noBeamHitLayer());
  for (int32_t j = 0; j < LRSize; ++j) {
    float m = std::min(1.0f, NowLengthGlobal - static_cast<float>(j));
    if (m <= 0) return false;
    RaycastHit hit;
    if (!raycast(scene(), points_[j], F_Vec[j], hit, c * m, mask)) continue;
    float d = hit.distance;
    NowLength = (c * static_cast<float>(j) + d) / MaxLength;
    HitObj->transform().setPosition(points_[j] + F_Vec[j] * d);
    HitObj->transform().setRotation(Quat::axisAngle(transform().up(), 180) * transform().rotation());
    return true;
  }
  return false;
}

}  // namespace bs
