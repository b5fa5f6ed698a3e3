#pragma once
// Builds the strip mesh "MyLineMesh" of SplitMesh quads when it starts. Bent into a ring by BM_WaveEffect, its
// quads close the circle exactly once.
#include "platform/render/mesh.h"

namespace bs {

class Create_MyLineMesh : public Component {
 public:
  int32_t SplitMesh = 1;  // quads in the strip

  void start() override;

  static void describe(TypeBuilder<Create_MyLineMesh>& t) { t.field("SplitMesh", &Create_MyLineMesh::SplitMesh); }
};

// The strip: 4s vertices in pairs (-0.5, 0, k) and (0.5, 0, k) for k = 0 .. 2s - 1, texture coordinates (k/s, 0)
// and (k/s, 1), and two triangles per quad. Only the first s + 1 pairs belong to triangles; the rest continue
// the strip (the ring bender lays them on the circle a second time).
Mesh makeLineMesh(int32_t s);

}  // namespace bs
