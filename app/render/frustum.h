#pragma once
// What the camera sees, as six planes taken from its view-projection matrix: a shape whose bounding sphere lies
// wholly outside one of them is left out of the picture before it is sent, so that a software rasteriser does not
// shade its vertices and set up its triangles only to clip them away (the map under the player, a stream of
// projectiles flying off the side).
#include <array>
#include <cmath>

#include "app/render/mat4.h"

namespace bs::render {

class Frustum {
 public:
  // Each plane keeps the points where a row of clip space stays within ±w: w + x ≥ 0, w − x ≥ 0, and so on.
  explicit Frustum(const Mat4& viewProj) {
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        float sign = side == 0 ? 1.0f : -1.0f;
        Vec4& p = planes_[static_cast<std::size_t>(axis * 2 + side)];
        p = {viewProj.at(3, 0) + sign * viewProj.at(axis, 0), viewProj.at(3, 1) + sign * viewProj.at(axis, 1),
             viewProj.at(3, 2) + sign * viewProj.at(axis, 2), viewProj.at(3, 3) + sign * viewProj.at(axis, 3)};
        float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (n > 0) p = {p.x / n, p.y / n, p.z / n, p.w / n};
      }
  }

  // True when no part of the sphere can show.
  bool outside(Vec3 centre, float radius) const {
    for (const Vec4& p : planes_)
      if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return true;
    return false;
  }

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace bs::render
