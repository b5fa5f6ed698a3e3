#pragma once
// The player's movement and look input for the frames to come, as the window (touch joystick, keys, mouse) or the
// headless driver's `move` and `look` commands set it. The first-person body reads it every frame.
#include "platform/math/vec.h"

namespace bs {

struct PlayerInput {
  Vec2 move{};  // x strafes right, y walks forward; each in -1..1 (a joystick's deflection)
  Vec2 look{};  // degrees to turn this frame: x to the right, y up; consumed by the body each frame
  bool jump = false;

  // Look input is a per-frame delta; movement holds until changed.
  Vec2 takeLook() {
    Vec2 l = look;
    look = {};
    return l;
  }
};

PlayerInput& input();

}  // namespace bs
