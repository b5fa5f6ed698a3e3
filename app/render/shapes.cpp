#include "app/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace bs::render {

namespace {

constexpr float kPi = 3.14159265f;

// A surface of revolution about y through the profile points (radius, height), bottom to top. A point of radius 0
// is a pole: one vertex instead of a ring.
ShapeMesh lathe(const std::vector<std::pair<float, float>>& profile, int segments) {
  ShapeMesh m;
  std::vector<uint32_t> ringStart;
  for (const auto& [radius, y] : profile) {
    ringStart.push_back(static_cast<uint32_t>(m.positions.size()));
    if (radius == 0.0f) {
      m.positions.push_back({0, y, 0});
      continue;
    }
    for (int s = 0; s < segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      m.positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
    }
  }
  auto at = [&](std::size_t ring, int s) {
    return profile[ring].first == 0.0f ? ringStart[ring] : ringStart[ring] + static_cast<uint32_t>(s % segments);
  };
  for (std::size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
      if (profile[i].first != 0.0f) m.indices.insert(m.indices.end(), {a, b, c});
      if (profile[i + 1].first != 0.0f) m.indices.insert(m.indices.end(), {a, c, d});
    }
  return m;
}

// Faces that meet at a vertex within this (the two halves of a flat quad, in float rounding) share its normal.
constexpr float kSameFace = 0.99999f;

}  // namespace

ShapeMesh faceted(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
  ShapeMesh m;
  m.positions = positions;
  m.normals.assign(positions.size(), Vec3{});
  std::vector<bool> taken(positions.size(), false);
  m.indices.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
    if (v[0] >= positions.size() || v[1] >= positions.size() || v[2] >= positions.size()) continue;
    Vec3 n = normalized(cross(positions[v[1]] - positions[v[0]], positions[v[2]] - positions[v[0]]));
    // Which of the three turns ends the triangle: a vertex already carrying this face, else a free one.
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
      for (int k = 0; k < 3 && best < 0; ++k) {
        uint32_t last = v[(k + 2) % 3];
        bool fits = pass == 0 ? taken[last] && dot(m.normals[last], n) > kSameFace : !taken[last];
        if (fits) best = k;
      }
    uint32_t a = v[best < 0 ? 0 : best], b = v[(best < 0 ? 1 : best + 1) % 3], c = v[(best < 0 ? 2 : best + 2) % 3];
    if (best < 0) {  // every corner already ends another face: this face gets its own copy of one
      c = static_cast<uint32_t>(m.positions.size());
      m.positions.push_back(positions[v[2]]);
      m.normals.push_back(n);
      taken.push_back(true);
    }
    m.normals[c] = n;
    taken[c] = true;
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  return m;
}

ShapeMesh boxMesh() {
  const float h = 0.5f;
  ShapeMesh m;
  m.positions = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  m.indices = {0, 1, 2, 0, 2, 3,  5, 4, 7, 5, 7, 6,  4, 0, 3, 4, 3, 7,
               1, 5, 6, 1, 6, 2,  3, 2, 6, 3, 6, 7,  4, 5, 1, 4, 1, 0};
  return faceted(m.positions, m.indices);
}

ShapeMesh sphereMesh(int segments, int rings) {
  std::vector<std::pair<float, float>> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({r == 0 || r == rings ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  ShapeMesh m = lathe(profile, segments);
  return faceted(m.positions, m.indices);
}

ShapeMesh cylinderMesh(int segments) {
  ShapeMesh m = lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, segments);
  return faceted(m.positions, m.indices);
}

ShapeMesh capsuleMesh(float height, int segments, int ringsPerCap) {
  float half = std::max(height, 1.0f) * 0.5f - 0.5f;  // half the straight part
  std::vector<std::pair<float, float>> profile;
  for (int r = 0; r <= ringsPerCap; ++r) {  // bottom cap, from its pole to the equator
    float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(ringsPerCap);
    profile.push_back({r == 0 ? 0.0f : 0.5f * std::cos(a), -half + 0.5f * std::sin(a)});
  }
  for (int r = 0; r <= ringsPerCap; ++r) {  // top cap, from the equator to its pole
    float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(ringsPerCap);
    profile.push_back({r == ringsPerCap ? 0.0f : 0.5f * std::cos(a), half + 0.5f * std::sin(a)});
  }
  ShapeMesh m = lathe(profile, segments);
  return faceted(m.positions, m.indices);
}

}  // namespace bs::render
