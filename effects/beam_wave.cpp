#include "effects/beam_wave.h"

#include <cmath>

#include "platform/render/mesh.h"
#include "platform/time/clock.h"

namespace bs {

void BeamWave::start() {
  w = get<BM_WaveEffect>();
  renderer_ = get<Renderer>();
  DefOutSize = w->OutSize;
  w->InSize = 0;
  transform().rotate(Vec3::up(), random().value() * 360);
  renderer_->material().setColor("_Color", {0, 0, 0, 1});
}

void BeamWave::update() {
  AnmTime = AnmTime + time().deltaTime * AnmSpd;
  transform().rotate(Vec3::up(), RotateSpd);
  w->InSize = lerp(0, 1, 1 - std::pow(1 - AnmTime, 8.0f));
  w->OutSize = lerp(0, MaxScale + DefOutSize, 1 - std::pow(1 - AnmTime, 9.0f));
  renderer_->material().setColor("_Color", col);
  renderer_->material().setFloat("_Life", AnmTime);  // the picture fades the ring out by it
  if (AnmTime > 1) destroy(gameObject());
}

void BM_WaveEffect::update() {
  if (!holder_) holder_ = get<MeshFilter>();
  Mesh& mesh = holder_->mesh();
  vertices_.items() = mesh.vertices;
  const int32_t n = vertices_.size();
  if (directionsFor_ != n) {
    // The pairs' directions depend on the vertex count alone, so they are worked out once for it.
    constexpr float pi = 3.1415927f;
    directionsFor_ = n;
    directions_.clear();
    for (int32_t i = 0; i < n; i += 2) {
      float a = ((static_cast<float>(i) / static_cast<float>(n)) * 4) * pi;
      directions_.push_back({std::cos(a), std::sin(a)});
    }
  }
  for (int32_t i = 0; i < n; i += 2) {
    auto [c, s] = directions_[static_cast<std::size_t>(i / 2)];
    float r = lerp(0, OutSize, InSize);
    vertices_[i] = {c * r, 0, s * r};
    // An odd count ends the step here, at the last pair, before anything is written back.
    vertices_[i + 1] = {c * OutSize, Height, s * OutSize};
  }
  mesh.vertices = vertices_.items();
}

}  // namespace bs
