#pragma once
// One muzzle streak: a two-point line from its parent's position, stretching out along its spawn direction while
// it thins to nothing within 21 frames. Its template ends its life (AutoDestroy).
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"

namespace bs {

class ShotParticle_Scale : public Component {
 public:
  void start() override;
  void update() override;

 private:
  void draw();

  Ref<LineRenderer> LR;
  float width = 1;   // width factor
  float length = 0;  // length factor
  float time = 0;    // age; 0.05 per frame
  Vec3 forwad;       // the streak's direction, relative to the parent's rotation
};

}  // namespace bs
