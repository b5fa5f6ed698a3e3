#pragma once
// Game controllers, plugged in and out while the game runs, fed into the same input router as fingers, keys and
// the mouse, so the game sees nothing new. A pad is a plain state of axes and buttons in the standard controller's
// layout, filled by the desktop's SDL events (app/desktop/sdl_gamepad.h) or by the page's navigator.getGamepads()
// (app/web/page_gamepad.h); what a pad does is worked out here, the same for both.
//
// In a mission: the left stick walks, the right stick looks; the right trigger or A holds the HUD's "Fire" button
// as a finger would, the right shoulder or Y the "Ultra" button; Start pauses.
// Everywhere (menus, the pause, completion and game-over screens, panels over the mission): the D-pad moves a
// cursor drawn over the screen, and in menus the left stick too; A taps at the cursor in menus, X everywhere. In a
// mission the cursor shows for a while after the D-pad or X moved or used it.
#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/math/vec.h"

namespace bs {

class Engine;
class InputRouter;

// The standard controller's parts, in the order SDL numbers them.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
inline constexpr int kPadAxes = static_cast<int>(PadAxis::Count);
inline constexpr int kPadButtons = static_cast<int>(PadButton::Count);

// What a pad holds at a moment: sticks -1..1 each way (y down, as pads report it), triggers 0 (up) to 1 (all the
// way down), buttons held or not.
struct PadState {
  std::array<float, kPadAxes> axes{};
  std::array<bool, kPadButtons> buttons{};
  float& operator[](PadAxis a) { return axes[static_cast<int>(a)]; }
  float operator[](PadAxis a) const { return axes[static_cast<int>(a)]; }
  bool& operator[](PadButton b) { return buttons[static_cast<int>(b)]; }
  bool operator[](PadButton b) const { return buttons[static_cast<int>(b)]; }
};

// A browser's pad in its "standard" mapping: axes 0-3 the sticks, buttons 0-3 A B X Y, 4-5 the shoulders, 6-7 the
// triggers (read by how far they are down), 8 back, 9 start, 10-11 the sticks pressed, 12-15 the D-pad, 16 the
// guide button. Parts the pad does not have stay at rest.
PadState standardPad(const double* axes, int axisCount, const double* buttonValues, const bool* buttonsHeld,
                     int buttonCount);

class Gamepad {
 public:
  Gamepad(Engine& engine, InputRouter& router) : engine_(engine), router_(router) {}
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // A pad plugged in, by an id of the source's that no other plugged-in pad has; and pulled out.
  void plug(int id, std::string_view name);
  void unplug(int id);
  bool plugged(int id) const { return pads_.count(id) != 0; }
  // A part of a pad moved, for a source that tells each change (SDL's events). Unknown pads are ignored.
  void axis(int id, PadAxis which, float value);
  void button(int id, PadButton which, bool down);
  // A pad read whole, for a source that is polled (the browser's): what differs from its last reading counts as
  // changes, so a part that stays where it was after releaseAll() stays let go until it moves.
  void read(int id, const PadState& now);
  // Once a frame, with the real time since the last one: walking, looking and the cursor follow the sticks.
  void tick(float dt);
  // The window lost focus: nothing stays held, and the sticks count as centred until they move again.
  void releaseAll();

  int connected() const { return static_cast<int>(pads_.size()); }
  bool cursorShown() const;
  Vec2 cursor() const;  // in the router's screen pixels, origin top-left
  float cursorRadius() const;

  float cursorSpeed = 0.8f;         // screen heights a second with the stick or D-pad held all the way
  float cursorLingers = 3.0f;       // seconds the cursor stays on the mission's screen after it was last used
  float triggerPressed = 0.5f;      // how far the trigger goes down to fire, and back up (less) to let go
  float triggerReleased = 0.35f;

 private:
  struct Pad {
    PadState state;
    PadState lastReading;  // for a polled pad
    bool trigger = false;
  };
  void pressed(PadButton which, bool down);
  void trigger(Pad& pad, float value);
  void liftAll();
  // Of every pad, the one leaning furthest on this stick, with the dead zone taken off.
  Vec2 stick(PadAxis x, PadAxis y) const;
  bool held(PadButton b) const;
  void fire(int64_t pointer, const char* button, bool down);
  void tapAtCursor(bool down);
  void showCursor() { shownUntil_ = clock_ + cursorLingers; }

  Engine& engine_;
  InputRouter& router_;
  std::map<int, Pad> pads_;
  Vec2 cursor_{0.5f, 0.5f};  // a fraction of the screen each way, origin top-left
  double clock_ = 0, shownUntil_ = -1;
};

}  // namespace bs
