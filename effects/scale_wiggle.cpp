#include "effects/scale_wiggle.h"

#include <algorithm>

namespace bs {

void ScaleWiggle::start() {
  DefScale = TgtScale = PrevScale = transform().localScale();
  TgtTime = 1;
}

void ScaleWiggle::update() {
  if (TgtTime >= 1) {
    TgtTime = 0;
    float w = random().value() * MaxWiggle;
    // DefScale * (1 + w / 2), in the order the game has always computed it.
    auto target = [w](float d) { return d * w + (d - d * w * 0.5f); };
    TgtScale = {target(DefScale.x), target(DefScale.y), target(DefScale.z)};
    PrevScale = transform().localScale();
  } else {
    TgtTime = TgtTime + WiggleSpd;
  }
  transform().setLocalScale(PrevScale + (TgtScale - PrevScale) * std::clamp(TgtTime, 0.0f, 1.0f));
}

}  // namespace bs
