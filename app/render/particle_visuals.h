#pragma once
// Particle emitters are records (rate, start colour, start size, lifetime, bursts); the particles themselves exist
// only for the picture. Each emitter seen by the renderer gets a small simulation of its own, warmed up to its
// steady state the first time, with its own random numbers so that drawing never disturbs the game's. Those are
// seeded from the emitter's names in the content, so that adding an unrelated template moves no particle.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/particle_system.h"

namespace bs::render {

struct VisualParticle {
  Vec3 position;
  Vec3 velocity;
  float age = 0, lifetime = 1, size = 1;
  Color color;
};

class ParticleVisuals {
 public:
  // Advances the emitter's particles by `dt` seconds of game time and returns them.
  const std::vector<VisualParticle>& update(const ParticleSystem& system, float dt);
  // Forgets the emitters not updated since the last call (they were destroyed or hidden).
  void endFrame();
  std::size_t emitterCount() const { return emitters_.size(); }

 private:
  struct Emitter {
    std::vector<VisualParticle> particles;
    int64_t burstsSeen = 0;
    float owed = 0;  // fractional particles carried to the next frame
    uint32_t seed = 1;
    bool seen = false;
  };
  static void spawn(Emitter& e, const ParticleSystem& system, int count);
  static void advance(Emitter& e, const ParticleSystem& system, float dt);
  std::unordered_map<uint64_t, Emitter> emitters_;
  std::unordered_map<uint32_t, uint32_t> emittersNamed_;  // emitters seen so far, by the hash of their names
};

}  // namespace bs::render
