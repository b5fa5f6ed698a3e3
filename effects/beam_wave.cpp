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
  if (AnmTime > 1) destroy(gameObject());
}

void BM_WaveEffect::update() {
  if (!holder_) holder_ = get<MeshFilter>();
  Mesh& mesh = holder_->mesh();
  vertices_.items() = mesh.vertices;
  const int32_t n = vertices_.size();
  constexpr float pi = 3.1415927f;
  for (int32_t i = 0; i < n; i += 2) {
    float a = ((static_cast<float>(i) / static_cast<float>(n)) * 4) * pi;
    float r = lerp(0, OutSize, InSize);
    vertices_[i] = {std::cos(a) * r, 0, std::sin(a) * r};
    // An odd count ends the step here, at the last pair, before anything is written back.
    vertices_[i + 1] = {std::cos(a) * OutSize, Height, std::sin(a) * OutSize};
  }
  mesh.vertices = vertices_.items();
}

}  // namespace bs
