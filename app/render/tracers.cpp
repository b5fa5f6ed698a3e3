#include "app/render/tracers.h"

#include <algorithm>

#include "platform/physics/scene/scene_physics.h"
#include "platform/render/tracer.h"
#include "platform/scene/scene.h"

namespace bs::render {

namespace {

// Projectiles live 5 s; one gone sooner was destroyed by what it hit.
constexpr double kStruckBefore = 4.8;
constexpr int kSparksPerHit = 10;
constexpr float kGravity = 9.8f;
// Layers a spark's ray passes through: "Ignore Raycast" (the encounter zones) and "NoBeamHit" (the projectiles).
constexpr uint32_t kSparkRayMask = ~((1u << 2) | (1u << 8));

uint64_t keyOf(const Tracer& t) {
  return (static_cast<uint64_t>(t.handle().generation) << 32) | t.handle().index;
}

}  // namespace

float TracerVisuals::random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

TracerVisuals::Streak TracerVisuals::streak(const Tracer& tracer, double now) {
  const Transform& t = tracer.transform();
  Vec3 head = t.position(), forward = t.forward();
  auto [it, fresh] = tracers_.try_emplace(keyOf(tracer));
  Seen& s = it->second;
  if (fresh) {
    s.first = s.last = head;
    s.born = now;
  }
  s.step = distance(head, s.last);
  s.last = head;
  s.forward = forward;
  s.color = tracer.color;
  s.seen = true;
  float reach = std::min(tracer.length, dot(head - s.first, forward));
  return {head - forward * std::max(reach, 0.0f), head};
}

void TracerVisuals::burst(const Scene& scene, const Seen& s) {
  // Where it struck: along its last step from where it was last drawn.
  float ahead = std::max(s.step, 0.5f) * 1.5f;
  Vec3 at = s.last + s.forward * (0.5f * ahead), normal = -s.forward;
  if (auto* physics = dynamic_cast<ScenePhysics*>(scene.physics()))
    if (auto hit = physics->world().raycast(s.last, s.forward, ahead, kSparkRayMask)) {
      at = hit->point;
      normal = hit->normal;
    }
  at = at + normal * 0.03f;
  // A bright puff where it struck, then sparks thrown back off the surface.
  sparks_.push_back({at, {}, 0, 0.09f, 0.35f, s.color * 1.5f});
  for (int i = 0; i < kSparksPerHit; ++i) {
    Vec3 scatter{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
    Vec3 v = normal * (1.5f + 2.5f * random()) + scatter * 2.5f;
    sparks_.push_back({at, v, 0, 0.2f + 0.25f * random(), 0.05f + 0.04f * random(), s.color * 1.2f});
  }
}

void TracerVisuals::endFrame(const Scene& scene, double now, float dt) {
  if (scene_ != &scene) {
    scene_ = &scene;
    tracers_.clear();
    sparks_.clear();
  }
  for (auto it = tracers_.begin(); it != tracers_.end();) {
    if (it->second.seen) {
      it->second.seen = false;
      ++it;
      continue;
    }
    if (now - it->second.born < kStruckBefore) burst(scene, it->second);
    it = tracers_.erase(it);
  }
  for (Spark& p : sparks_) {
    p.age += dt;
    p.velocity.y -= kGravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  sparks_.erase(std::remove_if(sparks_.begin(), sparks_.end(), [](const Spark& p) { return p.age >= p.lifetime; }),
                sparks_.end());
}

}  // namespace bs::render
