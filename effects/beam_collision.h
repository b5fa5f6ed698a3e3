#pragma once
// Stops a straight beam at the first obstacle its growing line reaches and spawns a hit effect there, facing back
// along the beam or along its reflection. One hit per beam.
#include "effects/beam_line.h"
#include "effects/beam_param.h"

namespace bs {

class BeamCollision : public Component {
 public:
  bool Reflect = false;  // face the hit effect along the beam's reflection instead of back along the beam
  Prefab HitEffect;      // its root carries a BeamParam

  void start() override;
  void update() override;

  static void describe(TypeBuilder<BeamCollision>& t) {
    t.field("Reflect", &BeamCollision::Reflect).field("HitEffect", &BeamCollision::HitEffect);
  }

 private:
  Quat hitRotation(Vec3 normal) const;

  // The line on the child "BeamLine", by its shared length: the test goes on with the last length once the line
  // object is gone.
  BeamLengthRef BL;
  bool bHit = false;
  Ref<BeamParam> BP;  // on the root
};

}  // namespace bs
