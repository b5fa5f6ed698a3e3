#include "app/render/particle_visuals.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace bs::render {

namespace {

constexpr int kMaxParticlesPerEmitter = 512;
constexpr float kSpeed = 2.0f;  // units per second the particles fly apart at

float next(uint32_t& seed) {  // xorshift: cheap and independent of the game's generator
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// FNV-1a over the names from the scene's root down to the emitter's object: what the content calls it, which no
// unrelated template, scene object or spawn order can change.
uint32_t nameHash(const GameObject& object) {
  uint32_t h = object.transform().parentObject() ? nameHash(*object.transform().parentObject()) : 2166136261u;
  for (char c : "/" + object.name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

uint64_t keyOf(const ParticleSystem& s) {
  return (static_cast<uint64_t>(s.handle().generation) << 32) | s.handle().index;
}

}  // namespace

void ParticleVisuals::spawn(Emitter& e, const ParticleSystem& system, int count) {
  const Transform& t = system.transform();
  Vec3 origin = t.position(), forward = t.forward();
  for (int i = 0; i < count && e.particles.size() < kMaxParticlesPerEmitter; ++i) {
    // Out of the emitter in a wide cone about its forward axis.
    Vec3 spread{next(e.seed) * 2 - 1, next(e.seed) * 2 - 1, next(e.seed) * 2 - 1};
    Vec3 dir = normalized(forward + spread * 0.8f);
    VisualParticle p;
    p.position = origin;
    p.velocity = dir * (kSpeed * (0.5f + next(e.seed)));
    p.lifetime = std::max(system.startLifetime, 0.05f) * (0.7f + 0.3f * next(e.seed));
    p.size = system.startSize;
    p.color = system.startColor;
    e.particles.push_back(p);
  }
}

void ParticleVisuals::advance(Emitter& e, const ParticleSystem& system, float dt) {
  for (VisualParticle& p : e.particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(e.particles, [](const VisualParticle& p) { return p.age >= p.lifetime; });
  if (!system.isActiveAndEnabled()) return;
  e.owed += std::max(system.emissionRate, 0.0f) * dt;
  int count = static_cast<int>(e.owed);
  e.owed -= static_cast<float>(count);
  spawn(e, system, count);
}

const std::vector<VisualParticle>& ParticleVisuals::update(const ParticleSystem& system, float dt) {
  auto [it, fresh] = emitters_.try_emplace(keyOf(system));
  Emitter& e = it->second;
  if (fresh) {
    // Copies of one template share a name, so the how-manieth of that name it is tells them apart.
    uint32_t name = nameHash(system.gameObject());
    e.seed = (name ^ (0x9E3779B9u * ++emittersNamed_[name])) | 1u;  // xorshift never leaves 0
    e.burstsSeen = system.emittedCount();
    // Warm up, so that a picture taken at any moment shows the emitter as it looks when running.
    const float step = 1.0f / 30.0f;
    for (float t = 0; t < system.startLifetime && t < 5.0f; t += step) advance(e, system, step);
  }
  e.seen = true;
  int64_t bursts = system.emittedCount() - e.burstsSeen;
  if (bursts > 0) spawn(e, system, static_cast<int>(std::min<int64_t>(bursts, kMaxParticlesPerEmitter)));
  e.burstsSeen = system.emittedCount();
  advance(e, system, dt);
  // A particle keeps the start values it was born with; the colour of new ones follows the record.
  return e.particles;
}

void ParticleVisuals::endFrame() {
  std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seen; });
  for (auto& [key, e] : emitters_) e.seen = false;
}

}  // namespace bs::render
