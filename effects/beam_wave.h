#pragma once
// The ring a beam shot leaves at the muzzle: it spins and widens while its inner edge catches up with the outer
// one, tinted with the beam colour, and ends once its animation passes 1 (half a second with the defaults).
#include <utility>
#include <vector>

#include "platform/render/mesh.h"

namespace bs {

class BM_WaveEffect;

class BeamWave : public Component {
 public:
  Color col{0.5f, 0.5f, 0.5f, 0.5f};  // the shooter writes its beam colour here right after spawning
  float RotateSpd = 3.0f;              // degrees per frame about the object's up axis
  float AnmSpd = 2.0f;                 // animation progress per second
  float AnmTime = 0;
  float MaxScale = 1.0f;  // added to the configured outer radius

  void start() override;
  void update() override;

  static void describe(TypeBuilder<BeamWave>& t) {
    t.field("col", &BeamWave::col)
        .field("RotateSpd", &BeamWave::RotateSpd)
        .field("AnmSpd", &BeamWave::AnmSpd)
        .field("AnmTime", &BeamWave::AnmTime)
        .field("MaxScale", &BeamWave::MaxScale);
  }

 private:
  float DefOutSize = 0;  // the outer radius configured on the BM_WaveEffect
  Ref<BM_WaveEffect> w;  // on the same object
  Ref<Renderer> renderer_;
};

// Bends its object's mesh of inner/outer vertex pairs into a ring (a shallow cone when Height is not 0).
class BM_WaveEffect : public Component {
 public:
  float InSize = 0;      // inner radius as a fraction of the outer one
  float OutSize = 1.0f;  // outer radius in local units
  float Height = 0;      // local height of the outer edge

  void update() override;

  static void describe(TypeBuilder<BM_WaveEffect>& t) {
    t.field("InSize", &BM_WaveEffect::InSize).field("OutSize", &BM_WaveEffect::OutSize).field("Height", &BM_WaveEffect::Height);
  }

 private:
  Ref<MeshFilter> holder_;  // the object's mesh holder, found on the first step
  Array<Vec3> vertices_;    // this frame's copy of the mesh's vertices, kept to spare an allocation per frame
  std::vector<std::pair<float, float>> directions_;  // cosine and sine of each pair's angle on the ring
  int32_t directionsFor_ = -1;                        // the vertex count they were worked out for
};

}  // namespace bs
