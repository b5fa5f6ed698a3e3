#pragma once
// A flash that pops up to MaxSize over four frames, sinks towards half of it over the next four, while the whole
// curve is pulled to 0 as its animation runs out (ten frames with the defaults); a light on it glows along.
#include "platform/render/light.h"
#include "platform/scene/game_object.h"

namespace bs {

class Flash : public Component {
 public:
  float MaxSize = 1.0f;
  float AnimationSpd = 0.1f;  // animation progress per frame

  void start() override;
  void update() override;

  static void describe(TypeBuilder<Flash>& t) {
    t.field("MaxSize", &Flash::MaxSize).field("AnimationSpd", &Flash::AnimationSpd);
  }

 private:
  float NowAnm = 0;
  float t = 0;    // the pop's own clock, 0.25 per frame
  Ref<Light> pl;  // optional
};

}  // namespace bs
