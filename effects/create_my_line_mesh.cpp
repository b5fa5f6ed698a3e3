#include "effects/create_my_line_mesh.h"

namespace bs {

Mesh makeLineMesh(int32_t s) {
  Mesh m;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int32_t> triangles;
  std::size_t quads = s > 0 ? static_cast<std::size_t>(s) : 0;
  vertices.reserve(4 * quads);
  uv.reserve(4 * quads);
  triangles.reserve(6 * quads);
  for (int32_t k = 0; k < 2 * s; ++k) {
    auto z = static_cast<float>(k);
    float u = static_cast<float>(k) / static_cast<float>(s);
    vertices.push_back({-0.5f, 0, z});
    vertices.push_back({0.5f, 0, z});
    uv.push_back({u, 0});
    uv.push_back({u, 1});
  }
  for (int32_t q = 0; q < s; ++q) {
    int32_t n = 2 * q;
    triangles.insert(triangles.end(), {n, n + 2, n + 1, n + 2, n + 3, n + 1});
  }
  m.vertices = std::move(vertices);
  m.uv = std::move(uv);
  m.triangles = std::move(triangles);
  return m;
}

void Create_MyLineMesh::start() {
  Mesh mesh = makeLineMesh(SplitMesh);
  mesh.name = "MyLineMesh";
  // Made for this object alone, so the ring bender bends it in place instead of copying it first.
  get<MeshFilter>()->setOwnMesh(std::move(mesh));
}

}  // namespace bs
