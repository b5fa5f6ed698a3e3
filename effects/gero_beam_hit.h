#pragma once
// The hit marker of a continuous beam: two particle emitters and a flash, silent and hidden until the beam first
// hits something, then shown for the rest of the beam's life.
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

namespace bs {

class GeroBeamHit : public Component {
 public:
  Color col{1, 1, 1, 1};  // tint; the beam writes it every frame

  void start() override;
  void update() override;
  // true shows the marker; false changes nothing, so a marker once shown stays shown.
  void SetViewPat(bool b);

  static void describe(TypeBuilder<GeroBeamHit>& t) { t.field("col", &GeroBeamHit::col); }

 private:
  Ref<GameObject> ParticleA, ParticleB;  // children "GeroParticleA" and "GeroParticleB"
  Ref<GameObject> HitFlash;              // child "BeamFlash"
  float PatA_rate = 0, PatB_rate = 0;    // the emission rates content gave the emitters
  Ref<ParticleSystem> PatA, PatB;
};

}  // namespace bs
