#pragma once
// The simple shapes as indexed triangle meshes centred on the origin: a box with edges of 1, a sphere and a
// cylinder of diameter 1 and height 1, a capsule of diameter 1 whose whole height is given (its caps stay
// round), and a bevelled box of given edges whose edges and corners are cut. Faceted: each triangle is lit by its own face's normal, carried by its last vertex (the one GL takes a
// flat value from), so corners stay shared between faces wherever their last vertices can be told apart.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace bs::render {

struct ShapeMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position: the face normal of each triangle that ends at it
  std::vector<uint32_t> indices;  // three per triangle
};

// The faceted form of any indexed triangle mesh: each triangle turned (its winding kept) to end at a vertex that
// carries its face normal, a vertex copied where none of its three can. Triangles naming a missing vertex are
// left out.
ShapeMesh faceted(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices);

// How finely round shapes are made at each level of detail, finest first: segments around, rings of a sphere,
// rings of each cap of a capsule, and the least radius on screen, in pixels, a shape has when drawn at that level.
// Up to the radius where the next finer level takes over, a circle strays from each level's outline by under a
// third of a pixel.
struct ShapeDetail {
  int segments, sphereRings, capRings;
  float minPixels;
};
inline constexpr ShapeDetail kShapeDetails[] = {
    {20, 12, 6, 10.5f}, {16, 10, 5, 6.4f}, {12, 8, 4, 4.2f}, {10, 6, 3, 2.4f}, {8, 4, 2, 1.75f},
    {6, 4, 2, 1.3f},    {6, 3, 2, 0.75f}, {4, 2, 1, 0.0f}};
inline constexpr int kShapeDetailCount = 8;  // the last, an octahedron, for a stream's far projectiles a pixel across

ShapeMesh boxMesh();
ShapeMesh sphereMesh(int segments = 20, int rings = 12);
ShapeMesh cylinderMesh(int segments = 20);
ShapeMesh capsuleMesh(float height, int segments = 20, int ringsPerCap = 6);
// A box of edges `size` with every edge cut by a flat strip `bevel` deep on each face it joins and every corner by
// a triangle: 6 faces, 12 strips and 8 corners, 44 triangles. The cut stays the same depth on every edge however
// long the box, so a long thin part keeps square ends; it is at most a third of the shortest edge.
ShapeMesh bevelledBoxMesh(Vec3 size, float bevel);

}  // namespace bs::render
