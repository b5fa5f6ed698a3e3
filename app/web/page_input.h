#pragma once
// The page's touches, mouse, keys and gamepads into the same input router as the desktop window's (through
// <emscripten/html5.h>): every finger is a pointer of its own, so one thumb walks, the other looks and a third
// finger fires at once; the mouse clicks the buttons and, once the pointer is locked in a mission, looks; WASD or
// the arrows walk, F fires and E fires the ultra beam (held, F fires at the weapon's cadence), Escape pauses (as
// does leaving the pointer lock while playing), Space jumps; a pad plays as it
// does on the desktop (app/window/gamepad.h). The phone's turning aims with gyro aim on, the screen stays lit
// during a mission, and a hit or a kill buzzes (app/window/haptics.h).
#include <emscripten/html5.h>

#include "app/render/gl_renderer.h"
#include "app/web/page_gamepad.h"
#include "app/window/gamepad.h"
#include "app/window/haptics.h"
#include "app/window/input_router.h"

namespace bs {
class Engine;
}

namespace bs::web {

class PageInput {
 public:
  PageInput(Engine& engine, InputRouter& router) : engine_(engine), router_(router), pad_(engine, router) {}
  // Listens on the canvas and the window.
  void listen();
  // Once a frame, after the canvas was sized: CSS pixels to the drawing buffer's, and the pointer lock asked for
  // or let go as the game goes into play and out of it.
  void tick(float pixelsPerCssPixel);
  // Once a frame before the game's, with the real time since the last one: the pads are read and followed.
  void frame(float seconds);
  // After the page's animation frame (whatever frames of the game it ran): a buzz for a hit or a kill.
  void afterFrame();
  // The page was hidden or lost focus: nothing stays held.
  void releaseAll();
  // What the input adds to the picture: the pressed button, the joystick, the safe area, a pad's cursor.
  render::UiOverlay overlay() const;

  // For the html5 callbacks.
  bool touch(int type, const EmscriptenTouchEvent& e);
  bool mouse(int type, const EmscriptenMouseEvent& e);
  bool key(int type, const EmscriptenKeyboardEvent& e);
  void pointerLockChanged(bool locked);

 private:
  Vec2 toPixels(double cssX, double cssY) const {
    return {static_cast<float>(cssX) * scale_, static_cast<float>(cssY) * scale_};
  }
  void updateKeys();

  Engine& engine_;
  InputRouter& router_;
  Gamepad pad_;
  PageGamepads pagePads_{pad_};
  float scale_ = 1;
  bool locked_ = false;
  bool letGo_ = false;  // the game let the lock go itself (a panel came up): not the player pausing
  HapticsWatch haptics_;
  bool keptAwake_ = false;
  bool forward_ = false, back_ = false, left_ = false, right_ = false;
};

}  // namespace bs::web
