#pragma once
// The streaks of tracers and the sparks where their projectiles strike, for the picture alone. A tracer whose
// object goes before its projectile's lifetime is up struck something: it bursts into sparks at the first
// obstacle along its last step (or halfway along it, where a ray finds none), which fall and fade in a fraction of
// a second. A new scene forgets every tracer and spark.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"

namespace bs {
class Scene;
class Tracer;
}  // namespace bs

namespace bs::render {

struct Spark {
  Vec3 position, velocity;
  float age = 0, lifetime = 0.3f, size = 0.05f;
  Color color;
};

class TracerVisuals {
 public:
  struct Streak {
    Vec3 tail, head;
  };
  // This frame's streak of `tracer`, seen at game time `now`.
  Streak streak(const Tracer& tracer, double now);
  // After every tracer of a frame: bursts the ones gone early and moves the sparks on by `dt`.
  void endFrame(const Scene& scene, double now, float dt);
  const std::vector<Spark>& sparks() const { return sparks_; }

 private:
  struct Seen {
    Vec3 first, last, forward;
    float step = 0;  // how far it moved in its last frame
    double born = 0;
    Color color;
    bool seen = false;
  };
  void burst(const Scene& scene, const Seen& s);
  float random();

  const Scene* scene_ = nullptr;
  std::unordered_map<uint64_t, Seen> tracers_;
  std::vector<Spark> sparks_;
  uint32_t seed_ = 12345;
};

}  // namespace bs::render
