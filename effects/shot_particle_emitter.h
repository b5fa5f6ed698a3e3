#pragma once
// Sprays bursts of line streaks in a cone around its forward. A continuous beam switches it on (power 1) while it
// runs and off (power 0) while it ends, and tints the streaks with twice the beam colour.
#include "platform/scene/game_object.h"

namespace bs {

class ShotParticleEmitter : public Component {
 public:
  Prefab ShotParticle;    // one streak: a two-point line with a ShotParticle_Scale
  float ShotPower = 0;    // a burst spawns a streak for each of ShotPower, ShotPower - 1, ... that is not negative
  float Disturbance = 0;  // spread in degrees, half of it either way about two axes
  float RldTime = 2.0f;   // frames to wait after a burst, counted down by one per frame
  Color col{1, 1, 1, 1};  // streak colour

  void start() override;
  void update() override;

  static void describe(TypeBuilder<ShotParticleEmitter>& t) {
    t.field("ShotParticle", &ShotParticleEmitter::ShotParticle)
        .field("ShotPower", &ShotParticleEmitter::ShotPower)
        .field("Disturbance", &ShotParticleEmitter::Disturbance)
        .field("RldTime", &ShotParticleEmitter::RldTime)
        .field("col", &ShotParticleEmitter::col);
  }

 private:
  void spawnStreak();
  float Rld = 0;  // countdown to the next burst
};

}  // namespace bs
