/*
 * Keeps a line's points in storage that grows only on a write. Both accessors check the index
 * against the public positionCount, which can change without the vector following.
 */
#include "platform/render/line_renderer.h"

#include <string>

namespace bs {

void LineRenderer::check(int32_t index) const {
  if (index < 0 || index >= positionCount)
    throwMissing("point " + std::to_string(index) + " of a line of " + std::to_string(positionCount) + " points");
}

void LineRenderer::setPosition(int32_t index, Vec3 point) {
  check(index);
  if (points_.size() < static_cast<std::size_t>(positionCount)) points_.resize(static_cast<std::size_t>(positionCount));
  points_[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::position(int32_t index) const {
  check(index);
  auto i = static_cast<std::size_t>(index);
  // With positionCount 3 and nothing written, index 2 passes check() but has no element yet.
  return i < points_.size() ? points_[i] : Vec3{};
}

}  // namespace bs
