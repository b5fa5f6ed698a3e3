#pragma once
// A continuous beam attached to its shooter: it grows forward, bends along the recent history of the aiming
// direction (segment k follows the direction of k frames ago), stops at the first obstacle with a hit marker
// there, and fades out and ends once its BeamParam says bEnd.
#include "effects/beam_param.h"
#include "effects/gero_beam_hit.h"
#include "effects/shot_particle_emitter.h"
#include "platform/render/line_renderer.h"

namespace bs {

class GeroBeam : public Component {
 public:
  float MaxLength = 16.0f;  // replaced every frame by BeamParam.MaxLength
  float AddLength = 0.1f;   // growth per frame, as a fraction of MaxLength
  float Width = 10.0f;      // line width before the BeamParam's Scale; shrinks while ending
  float NowLengthGlobal = 0;  // grown length counted in segments, rewritten every frame

  void start() override;
  void update() override;

  static void describe(TypeBuilder<GeroBeam>& t) {
    t.field("MaxLength", &GeroBeam::MaxLength)
        .field("AddLength", &GeroBeam::AddLength)
        .field("Width", &GeroBeam::Width)
        .field("NowLengthGlobal", &GeroBeam::NowLengthGlobal);
  }

 private:
  void end();
  void drawPoints(float segment);
  bool searchObstacle(float segment);

  Ref<ShotParticleEmitter> SHP_Emitter;  // on the child "ShotParticle_Emitter"
  float NowLength = 0;                   // grown length as a fraction of MaxLength
  Ref<LineRenderer> LR;                  // LRSize + 1 = 17 points
  Array<Vec3> F_Vec;                     // aiming directions: entry i is the one of i frames ago
  int32_t LRSize = 16;                   // beam segments
  Ref<GeroBeamHit> HitObj;               // on the child "GeroBeamHit"
  Ref<BeamParam> BP;
  Ref<GameObject> Flash;  // the muzzle flash, the child "BeamFlash"
  float FlashSize = 0;    // the flash's local scale x when the beam starts
  Array<Vec3> points_;    // P(0) .. P(LRSize), the line points of this frame
  bool destroyRequested_ = false;
};

}  // namespace bs
