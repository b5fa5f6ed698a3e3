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

}  // namespace

ShapeMesh boxMesh() {
  const float h = 0.5f;
  ShapeMesh m;
  m.positions = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  m.indices = {0, 1, 2, 0, 2, 3,  5, 4, 7, 5, 7, 6,  4, 0, 3, 4, 3, 7,
               1, 5, 6, 1, 6, 2,  3, 2, 6, 3, 6, 7,  4, 5, 1, 4, 1, 0};
  return m;
}

ShapeMesh sphereMesh(int segments, int rings) {
  std::vector<std::pair<float, float>> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({r == 0 || r == rings ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  return lathe(profile, segments);
}

ShapeMesh cylinderMesh(int segments) {
  return lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, segments);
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
  return lathe(profile, segments);
}

}  // namespace bs::render
