#pragma once
// The simple shapes as indexed triangle meshes centred on the origin: a box with edges of 1, a sphere and a
// cylinder of diameter 1 and height 1, and a capsule of diameter 1 whose whole height is given (its caps stay
// round). Corners are shared between faces: the lighting takes each face's normal from its own slope.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace bs::render {

struct ShapeMesh {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;  // three per triangle
};

ShapeMesh boxMesh();
ShapeMesh sphereMesh(int segments = 20, int rings = 12);
ShapeMesh cylinderMesh(int segments = 20);
ShapeMesh capsuleMesh(float height, int segments = 20, int ringsPerCap = 6);

}  // namespace bs::render
