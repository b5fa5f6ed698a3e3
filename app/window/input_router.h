#pragma once
// Turns pointers, fingers and keys into the game's input, without knowing SDL (the window feeds it events):
//  - a touch or click on the UI goes to the button under it (through the layout): in menus and on the pause
//    screen a tap acts when the finger lifts over the same button; in play it acts at once, so fire buttons fire;
//  - in play, a finger elsewhere on the left half holds a floating joystick where it landed (movement), one on the
//    right half drags the view (look); keys WASD or the arrows move, the mouse looks while it is captured;
//  - the pointer position the effects aim by follows the mouse or the finger that moved last.
// Button presses are posted to the engine and run in the next frame's input step.
#include <cstdint>
#include <unordered_map>

#include "platform/math/math.h"

namespace bs {

class Engine;
class Button;
struct PlayerInput;

struct KeyMove {
  bool forward = false, back = false, left = false, right = false;
};

class InputRouter {
 public:
  static constexpr int64_t kMouse = -1;  // the pointer id of the mouse

  InputRouter(Engine& engine, PlayerInput& input) : engine_(engine), input_(input) {}

  // The drawable size in pixels; pointer positions are in the same pixels, origin top-left.
  void setScreen(Vec2 size) { screen_ = size; }
  Vec2 screen() const { return screen_; }
  // Whether the player is walking a first-person body with time running (not a menu, not paused).
  bool inPlay() const;

  void pointerDown(int64_t id, Vec2 pixel);
  void pointerMove(int64_t id, Vec2 pixel);
  void pointerUp(int64_t id, Vec2 pixel);
  // The captured mouse moved by this many pixels.
  void mouseLook(Vec2 delta);
  void keys(KeyMove keys);
  void jump(bool held);
  // The window lost focus or was hidden: nothing stays held down.
  void releaseAll();

  // For drawing: the button a pointer is on, and the joystick.
  const Button* pressedButton() const;
  bool joystickActive() const { return joystickFinger_ != kNone; }
  Vec2 joystickBase() const { return joystickBase_; }
  Vec2 joystickKnob() const { return joystickKnob_; }
  float joystickRadius() const { return 0.09f * screen_.y; }

  float mouseDegreesPerPixel = 0.15f;
  float dragDegreesPerScreen = 150.0f;  // a drag over the screen's height turns the view this far

 private:
  static constexpr int64_t kNone = INT64_MIN;
  enum class Role { Ui, Swallowed, Joystick, Look };
  struct Pointer {
    Role role;
    Vec2 last;
    uint64_t button = 0;  // the UI button's handle
    bool pressedOnDown = false;
  };
  Button* buttonAt(Vec2 pixel, bool* caught) const;
  void setPointer(Vec2 pixel);
  void press(Button& button);
  void updateMove();

  Engine& engine_;
  PlayerInput& input_;
  Vec2 screen_{1280, 720};
  std::unordered_map<int64_t, Pointer> pointers_;
  int64_t joystickFinger_ = kNone;
  Vec2 joystickBase_{}, joystickKnob_{};
  Vec2 joystickMove_{};
  KeyMove keys_;
};

}  // namespace bs
