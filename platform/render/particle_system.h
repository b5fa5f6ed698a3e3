#pragma once
// A particle emitter: what it would emit per second and the colour and size each new particle starts with.
// Bursts asked for in code are counted.
#include "platform/scene/game_object.h"

namespace bs {

class ParticleSystem : public Component {
 public:
  float emissionRate = 10.0f;  // particles per second
  Color startColor = Color::white();
  float startSize = 1.0f;
  float startLifetime = 1.0f;  // seconds

  void emit(int32_t count) { emitted_ += count; }
  int64_t emittedCount() const { return emitted_; }

  static void describe(TypeBuilder<ParticleSystem>& t) {
    t.field("emissionRate", &ParticleSystem::emissionRate)
        .field("startColor", &ParticleSystem::startColor)
        .field("startSize", &ParticleSystem::startSize)
        .field("startLifetime", &ParticleSystem::startLifetime);
  }

 private:
  int64_t emitted_ = 0;
};

}  // namespace bs
