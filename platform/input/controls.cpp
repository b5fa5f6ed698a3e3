/*
 * Steps the look speed and the volume within their ranges, and turns raw look degrees into view
 * degrees.
 */
#include "platform/input/controls.h"

#include <algorithm>
#include <cmath>

namespace bs {

float steppedLookSensitivity(float sensitivity, int direction) {
  // The factors are reciprocals, so 1.0 steps down to 0.8 and back up to 1.0.
  float by = direction < 0 ? 0.8f : 1.25f;
  return std::clamp(std::round(sensitivity * by * 100) / 100, kMinLookSensitivity, kMaxLookSensitivity);
}

float steppedVolume(float volume, int direction) {
  float next = volume + (direction < 0 ? -kVolumeStep : kVolumeStep);
  return std::clamp(std::round(next * 10) / 10, 0.0f, 1.0f);
}

Vec2 lookTurn(const ControlSettings& controls, Vec2 degrees) {
  float s = controls.lookSensitivity;
  return {degrees.x * s, (controls.invertLook ? -degrees.y : degrees.y) * s};
}

}  // namespace bs
