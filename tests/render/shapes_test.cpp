// The shape meshes as the lit pass reads them: each triangle lit by its own face through its last vertex, the
// surface unchanged by the faceting, the outline of every detail close to the round shape it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <set>
#include <string>

#include "app/render/shapes.h"

namespace bs::render {
namespace {

Vec3 faceNormal(const ShapeMesh& m, std::size_t t) {
  Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
  return normalized(cross(b - a, c - a));
}

// Every triangle's last vertex carries that triangle's own face normal, with the winding as it was.
void expectEachFaceEndsAtItsNormal(const ShapeMesh& m) {
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 face = faceNormal(m, t), carried = m.normals[m.indices[t + 2]];
    EXPECT_GT(dot(face, carried), 0.9999f) << "triangle " << t / 3;
  }
}

struct Shape {
  std::string name;
  ShapeMesh mesh;
};

std::vector<Shape> shapes() {
  return {{"box", boxMesh()},
          {"sphere", sphereMesh()},
          {"coarse sphere", sphereMesh(6, 4)},
          {"cylinder", cylinderMesh()},
          {"coarse cylinder", cylinderMesh(6)},
          {"capsule", capsuleMesh(2.5f)},
          {"coarse capsule", capsuleMesh(2.5f, 6, 2)},
          {"bevelled box", bevelledBoxMesh({1, 1, 1}, 0.2f)},
          {"long bevelled box", bevelledBoxMesh({0.5f, 1, 8}, 0.1f)}};
}

TEST(ShapeMeshes, EachFaceIsLitByItsOwnNormal) {
  for (const Shape& s : shapes()) {
    SCOPED_TRACE(s.name);
    expectEachFaceEndsAtItsNormal(s.mesh);
  }
}

TEST(ShapeMeshes, ShareCornersWhereTheyCan) {
  // A copied corner per face would multiply the work of every vertex: the flat quads of a round shape share
  // one, so a sphere needs few more vertices than its grid has.
  ShapeMesh sphere = sphereMesh(20, 12);
  EXPECT_LT(sphere.positions.size(), 20u * 11u + 2u + 40u);
  EXPECT_LE(boxMesh().positions.size(), 12u);
}

TEST(ShapeMeshes, KeepTheirSurface) {
  // Faceting only turns and copies: the same triangles cover the same places.
  std::vector<Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  ShapeMesh m = faceted(positions, indices);
  expectEachFaceEndsAtItsNormal(m);
  ASSERT_EQ(m.indices.size(), indices.size());
  auto corners = [](const std::vector<Vec3>& p, const std::vector<uint32_t>& idx, std::size_t t) {
    std::set<std::tuple<float, float, float>> s;
    for (std::size_t k = 0; k < 3; ++k) s.insert({p[idx[t + k]].x, p[idx[t + k]].y, p[idx[t + k]].z});
    return s;
  };
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    EXPECT_EQ(corners(m.positions, m.indices, t), corners(positions, indices, t)) << "triangle " << t / 3;
    Vec3 before = normalized(cross(positions[indices[t + 1]] - positions[indices[t]],
                                   positions[indices[t + 2]] - positions[indices[t]]));
    EXPECT_GT(dot(faceNormal(m, t), before), 0.9999f) << "the winding is kept";
  }
}

TEST(ShapeMeshes, LeaveOutTrianglesThatNameMissingCorners) {
  ShapeMesh m = faceted({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(m.indices.size(), 3u);
}

TEST(ShapeMeshes, ABevelledBoxIsItsBoxWithEveryEdgeAndCornerCutAlike) {
  const Vec3 size{0.5f, 1, 8};
  const float bevel = 0.1f;
  ShapeMesh m = bevelledBoxMesh(size, bevel);
  EXPECT_EQ(m.indices.size(), 44u * 3u) << "6 faces and 12 strips of two triangles, 8 corners of one";
  // It fills the box's extents exactly, and each corner is cut back by the bevel along every axis.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  float nearestToCorner = 1e9f;
  for (Vec3 p : m.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    nearestToCorner = std::min(nearestToCorner, length(p - size * 0.5f));
  }
  EXPECT_NEAR(hi.x - lo.x, size.x, 1e-5f);
  EXPECT_NEAR(hi.y - lo.y, size.y, 1e-5f);
  EXPECT_NEAR(hi.z - lo.z, size.z, 1e-5f);
  EXPECT_NEAR(nearestToCorner, bevel * std::sqrt(2.0f), 1e-4f) << "the same cut at the long edges' ends";
  // Closed and wound outwards: every face looks away from the middle.
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    EXPECT_GT(dot(faceNormal(m, t), m.positions[m.indices[t]]), 0.0f) << "triangle " << t / 3;
  // A cut deeper than a third of the shortest edge is held to that.
  ShapeMesh thin = bevelledBoxMesh({0.3f, 1, 1}, 0.5f);
  float innerX = 1e9f;
  for (Vec3 p : thin.positions)
    if (std::fabs(p.y) > 0.499f && std::fabs(p.z) > 0.3f) innerX = std::min(innerX, std::fabs(p.x));
  EXPECT_NEAR(innerX, 0.05f, 1e-4f);
}

// How far inside the round shape of diameter 1 its mesh's outline can fall, as a share of the radius: the least
// distance from the centre to a face's plane, against 0.5.
float outlineGap(const ShapeMesh& m) {
  float nearest = 0.5f;
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    nearest = std::min(nearest, std::fabs(dot(faceNormal(m, t), m.positions[m.indices[t]])));
  return (0.5f - nearest) / 0.5f;
}

TEST(ShapeMeshes, EachCoarserDetailStraysUnderAThirdOfAPixelWhereItIsDrawn) {
  for (int d = 1; d < kShapeDetailCount; ++d) {
    const ShapeDetail& detail = kShapeDetails[d];
    float widest = kShapeDetails[d - 1].minPixels;  // the largest radius this level is drawn at
    SCOPED_TRACE("detail " + std::to_string(d));
    EXPECT_LT(outlineGap(sphereMesh(detail.segments, detail.sphereRings)) * widest, 1.0f / 3);
    EXPECT_LT(outlineGap(cylinderMesh(detail.segments)) * widest, 1.0f / 3);
    EXPECT_LT(detail.minPixels, widest);
  }
}

}  // namespace
}  // namespace bs::render
