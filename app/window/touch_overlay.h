#pragma once
// What the input router adds to the picture over the game's own UI: the pressed button, the floating joystick,
// the mirrored layout, the safe area, a pad's cursor and a watched replay's controls. The desktop window and the
// browser page draw the same.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/render/gl_renderer.h"
#include "app/replay/watch_pace.h"
#include "app/window/gamepad.h"
#include "app/window/input_router.h"

namespace bs {

// The "mouse captured" line along the bottom, `seconds` after it appeared: read once, then out of the way.
inline constexpr float kHintSeconds = 4, kHintFadeSeconds = 1;
inline float hintAlpha(float seconds) { return std::clamp((kHintSeconds - seconds) / kHintFadeSeconds, 0.0f, 1.0f); }

inline render::UiOverlay touchOverlay(const InputRouter& router) {
  render::UiOverlay overlay;
  overlay.pressed = router.pressedButton();
  overlay.joystick = router.joystickActive();
  overlay.joystickBase = router.joystickBase();
  overlay.joystickKnob = router.joystickKnob();
  overlay.joystickRadius = router.joystickRadius();
  overlay.mirrored = router.mirrored();
  overlay.safeArea = router.safeArea();
  if (router.watchingReplay()) {
    const replay::WatchPace& pace = *router.watch();
    overlay.watch = {true, pace.paused(), pace.speed(),
                     fmt::format("REPLAY  {:.0f} S OF {:.0f} S", std::floor(pace.played()), std::round(pace.length()))};
  }
  return overlay;
}

inline render::UiOverlay touchOverlay(const InputRouter& router, const Gamepad& pad) {
  render::UiOverlay overlay = touchOverlay(router);
  overlay.cursor = pad.cursorShown();
  overlay.cursorAt = pad.cursor();
  overlay.cursorRadius = pad.cursorRadius();
  return overlay;
}

}  // namespace bs
