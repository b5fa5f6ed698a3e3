/*
 * Steps the look, volume and HUD settings and turns the stored controls into a joystick area and a
 * view turn; results are returned, and the settings passed in stay unchanged.
 */
#include "platform/input/controls.h"

#include <algorithm>
#include <cmath>

namespace bs {

float steppedLookSensitivity(float sensitivity, int direction) {
  float by = direction < 0 ? 0.8f : 1.25f;
  // Rounding to hundredths lets opposite steps cancel: 0.33 goes up to 0.41, then 0.328 rounds
  // back to 0.33.
  return std::clamp(std::round(sensitivity * by * 100) / 100, kMinLookSensitivity, kMaxLookSensitivity);
}

float steppedVolume(float volume, int direction) {
  float next = volume + (direction < 0 ? -kVolumeStep : kVolumeStep);
  return std::clamp(std::round(next * 10) / 10, 0.0f, 1.0f);
}

float steppedHudScale(float scale, int direction) {
  float next = scale + (direction < 0 ? -kHudScaleStep : kHudScaleStep);
  return std::clamp(std::round(next * 4) / 4, kMinHudScale, kMaxHudScale);
}

ScreenArea joystickArea(const ControlSettings& controls) {
  const LayoutPlace& place = controls.layout[kLayoutJoystick];
  Vec2 size = kJoystickAreaSize * (place.moved ? place.scale : 1.0f);
  // Capped at 1 so that the clamps below never get a lower bound above the upper one.
  size = {std::min(size.x, 1.0f), std::min(size.y, 1.0f)};
  Vec2 centre = place.moved ? place.centre : kJoystickAreaSize * 0.5f;
  // Kept whole on the screen: moved against an edge, it stops there.
  centre = {std::clamp(centre.x, size.x / 2, 1 - size.x / 2), std::clamp(centre.y, size.y / 2, 1 - size.y / 2)};
  ScreenArea area{centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
  // Swapping the edges keeps x0 below x1: 0 to 0.5 becomes 0.5 to 1.
  if (controls.leftHanded) area = {1 - area.x1, area.y0, 1 - area.x0, area.y1};
  return area;
}

Vec2 lookTurn(const ControlSettings& controls, Vec2 degrees) {
  float s = controls.lookSensitivity;
  return {degrees.x * s, (controls.invertLook ? -degrees.y : degrees.y) * s};
}

}  // namespace bs
