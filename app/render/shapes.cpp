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

ShapeMesh bevelledBoxMesh(Vec3 size, float bevel) {
  Vec3 h = size * 0.5f;
  float b = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
  // Three vertices at each corner, one on each of the faces that meet there: vertex (corner, axis) lies on the face
  // across `axis`, drawn in by the cut along the other two. Bit a of a corner is its side along axis a.
  auto at = [](int corner, int axis) { return static_cast<uint32_t>(corner * 3 + axis); };
  ShapeMesh m;
  for (int corner = 0; corner < 8; ++corner)
    for (int axis = 0; axis < 3; ++axis) {
      float sign[3] = {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
      float half[3] = {h.x, h.y, h.z};
      float p[3];
      for (int a = 0; a < 3; ++a) p[a] = sign[a] * (a == axis ? half[a] : half[a] - b);
      m.positions.push_back({p[0], p[1], p[2]});
    }
  // Each polygon of the convex solid, its corners put in turn about its middle and fanned, wound outwards.
  auto polygon = [&](std::vector<uint32_t> corners) {
    Vec3 mid{};
    for (uint32_t c : corners) mid = mid + m.positions[c];
    mid = mid * (1.0f / static_cast<float>(corners.size()));
    Vec3 n = normalized(mid);
    Vec3 u = normalized(m.positions[corners[0]] - mid);
    Vec3 v = cross(n, u);
    auto angle = [&](uint32_t c) {
      Vec3 d = m.positions[c] - mid;
      return std::atan2(dot(d, v), dot(d, u));
    };
    std::sort(corners.begin(), corners.end(), [&](uint32_t x, uint32_t y) { return angle(x) < angle(y); });
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
      uint32_t a = corners[0], c1 = corners[k], c2 = corners[k + 1];
      if (dot(cross(m.positions[c1] - m.positions[a], m.positions[c2] - m.positions[a]), n) < 0) std::swap(c1, c2);
      m.indices.insert(m.indices.end(), {a, c1, c2});
    }
  };
  for (int axis = 0; axis < 3; ++axis)  // the six faces
    for (int side = 0; side < 2; ++side) {
      std::vector<uint32_t> face;
      for (int corner = 0; corner < 8; ++corner)
        if (((corner >> axis) & 1) == side) face.push_back(at(corner, axis));
      polygon(face);
    }
  for (int a = 0; a < 3; ++a)  // the twelve strips along the edges, between the faces across a and c
    for (int c = a + 1; c < 3; ++c)
      for (int sides = 0; sides < 4; ++sides) {
        std::vector<uint32_t> strip;
        for (int corner = 0; corner < 8; ++corner)
          if (((corner >> a) & 1) == (sides & 1) && ((corner >> c) & 1) == (sides >> 1))
            strip.insert(strip.end(), {at(corner, a), at(corner, c)});
        polygon(strip);
      }
  for (int corner = 0; corner < 8; ++corner) polygon({at(corner, 0), at(corner, 1), at(corner, 2)});
  return faceted(m.positions, m.indices);
}

}  // namespace bs::render
