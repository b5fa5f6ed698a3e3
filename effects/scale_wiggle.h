#pragma once
// Makes its object's scale jump between random targets between 1 and 1 + MaxWiggle / 2 times DefScale, blending
// to each in 1 / WiggleSpd frames. A continuous beam rewrites DefScale on its muzzle flash every frame.
#include "platform/scene/game_object.h"

namespace bs {

class ScaleWiggle : public Component {
 public:
  float MaxWiggle = 1.0f;
  float WiggleSpd = 0.5f;  // blend progress per frame
  Vec3 DefScale{1, 1, 1};  // the base scale; the object's local scale at start

  void start() override;
  void update() override;

  static void describe(TypeBuilder<ScaleWiggle>& t) {
    t.field("MaxWiggle", &ScaleWiggle::MaxWiggle)
        .field("WiggleSpd", &ScaleWiggle::WiggleSpd)
        .field("DefScale", &ScaleWiggle::DefScale);
  }

 private:
  Vec3 TgtScale;
  Vec3 PrevScale;    // the scale when the current target was drawn
  float TgtTime = 1;  // blend progress from PrevScale to TgtScale
};

}  // namespace bs
