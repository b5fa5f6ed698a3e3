#pragma once
// 4×4 matrices for the renderer, stored column by column as GL reads them. The scene is left-handed (x right,
// y up, z forward) and so is the eye space here: the camera looks along +z, and depth maps near..far to -1..1.
#include <array>
#include <cmath>

#include "platform/math/math.h"

namespace bs::render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
        r.at(row, col) = s;
      }
    return r;
  }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

inline Vec4 operator*(const Mat4& a, Vec4 v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += a.at(row, k) * in[k];
  return {out[0], out[1], out[2], out[3]};
}

// Translation × rotation × scale.
inline Mat4 trs(Vec3 t, Quat q, Vec3 s) {
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
  Mat4 r;
  r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  return r;
}

// World to eye: the inverse of the camera's pose (without scale).
inline Mat4 viewMatrix(Vec3 position, Quat rotation) {
  Quat inv = inverse(normalized(rotation));
  Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
  Vec3 t = inv * (-position);
  Mat4 r;
  r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  return r;
}

// Perspective for a left-handed eye looking along +z.
inline Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  float f = 1.0f / std::tan(fovYDegrees * 0.5f * kDegToRad);
  Mat4 r;
  r.m = {};
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  r.at(3, 2) = 1.0f;
  return r;
}

// Orthographic projection for a left-handed eye looking along +z: a box of ±halfWidth, ±halfHeight and
// nearZ..farZ to the clip cube.
inline Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
  Mat4 r;
  r.m = {};
  r.at(0, 0) = 1.0f / halfWidth;
  r.at(1, 1) = 1.0f / halfHeight;
  r.at(2, 2) = 2.0f / (farZ - nearZ);
  r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  r.at(3, 3) = 1.0f;
  return r;
}

}  // namespace bs::render
