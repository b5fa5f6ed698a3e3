#pragma once
// Turns pointers, fingers and keys into the game's input, without knowing SDL (the window feeds it events):
//  - a touch or click on the UI goes to the button under it (through the layout): in menus and on the pause
//    screen a tap acts when the finger lifts over the same button; in play it acts at once, so fire buttons fire,
//    and a weapon's fire button held down fires again at the weapon's cadence (combat/weapons.h), whatever holds it:
//    a finger, the mouse, the fire key or a pad;
//  - in play, a finger elsewhere on the left half holds a floating joystick where it landed (movement), one on the
//    right half drags the view (look); keys WASD or the arrows move, the mouse looks while it is captured;
//  - the pointer position the effects aim by follows the mouse or the finger that moved last;
//  - a pad walks and looks with its sticks, lands a pointer on a named HUD button (fire) or taps at its cursor.
// The player's controls tune it: look sensitivity and inverted look for every way of looking, and the left-handed
// layout, which swaps the joystick and look halves and mirrors the UI of a mission (drawing and taps alike).
// Button presses are posted to the engine and run in the next frame's input step. While a replay is watched, a tap
// or a click on its controls (app/render/watch_bar.h) sets its pace at once, and nothing else reaches the game.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "app/window/aim_assist.h"
#include "platform/input/controls.h"
#include "platform/math/math.h"
#include "platform/scene/handle.h"
#include "platform/ui/layout.h"

namespace bs::replay {
class WatchPace;
}

namespace bs {

class Engine;
class Button;
class Component;
struct MethodInfo;
struct PlayerInput;

struct KeyMove {
  bool forward = false, back = false, left = false, right = false;
};

class InputRouter {
 public:
  // Pointer ids of the mouse and the pad; fingers have their own ids of 0 and up. These never walk nor look.
  static constexpr int64_t kMouse = -1;
  static constexpr int64_t kPadCursor = -2;   // the pad's cursor
  static constexpr int64_t kPadFire = -3;     // the pad's fire buttons, held on the HUD's fire button
  static constexpr int64_t kPadTrigger = -4;
  static constexpr int64_t kPadUltra = -5;
  static constexpr int64_t kMouseFire = -6;   // the captured mouse's left button or the fire key
  static constexpr int64_t kMouseUltra = -7;  // its right button or the ultra key

  InputRouter(Engine& engine, PlayerInput& input);

  // The drawable size in pixels; pointer positions are in the same pixels, origin top-left. `safe` is the screen's
  // safe area (a phone's notch and rounded corners), which the UI is laid out inside. A new size (a resized window,
  // the page's render scale) keeps what fingers hold where it is on the screen.
  void setScreen(Vec2 size, const Insets& safe = {});
  Vec2 screen() const { return screen_; }
  const Insets& safeArea() const { return safe_; }
  // Whether the scene is a mission: it has an active first-person body (paused or not).
  bool inMission() const { return isMission(engine_); }
  static bool isMission(const Engine& engine);
  // Whether the player is walking a first-person body with time running (not a menu, not paused).
  bool inPlay() const;
  // Whether the mouse should be captured to look: in play, with nothing over the middle of the view that wants a
  // click (the continue panel, an intro to tap away); any such panel frees the cursor by itself.
  bool wantsMouseLook() const;
  // The captured mouse's buttons and the fire keys: held on the HUD's fire and ultra buttons as a finger would be.
  void fire(bool down) { holdWhile(kMouseFire, kTouchButtons[0], down); }
  void ultra(bool down) { holdWhile(kMouseUltra, kTouchButtons[1], down); }
  // Whether the HUD's touch buttons are worth showing: not while the mouse is captured (it fires with its own
  // buttons) unless a finger touched the screen after the mouse last moved or clicked.
  bool touchButtonsShown(bool mouseCaptured) const { return !mouseCaptured || fingerLast_; }
  // The pace of a replay being watched, whose controls the router then serves; null when there is none.
  void setWatch(replay::WatchPace* pace) { watch_ = pace; }
  replay::WatchPace* watch() const { return watch_; }
  bool watchingReplay() const;
  // Escape or a pad's B: leaves a replay being watched; false when none is.
  bool leaveReplay();
  // Whether the UI is drawn and touched mirrored now: the left-handed layout, in a mission.
  bool mirrored() const { return controls.leftHanded && inMission(); }

  void pointerDown(int64_t id, Vec2 pixel);
  void pointerMove(int64_t id, Vec2 pixel);
  void pointerUp(int64_t id, Vec2 pixel);
  // The captured mouse moved by this many pixels.
  void mouseLook(Vec2 delta);
  void keys(KeyMove keys);
  void jump(bool held);
  // The window lost focus or was hidden: nothing stays held down.
  void releaseAll();

  // A pad's stick for walking, dead zone already taken off; a finger's joystick wins over it, it wins over keys.
  void padMove(Vec2 stick);
  // A pad's stick for looking, over `dt` seconds.
  void padLook(Vec2 stick, float dt);
  // The phone turned by this many degrees (x right, y up) since the last reading: in play, with gyro aim on, the
  // view turns by the gyro's own sensitivity and inversion.
  void gyroLook(Vec2 degrees);
  // Lands pointer `id` on the middle of the top-most active button called `name`, as a finger would; false when
  // there is none. The aim stays in the middle of the picture, where the pad looks.
  bool holdButton(int64_t id, std::string_view name);
  // Once a frame, before the game's: every fire button held down in play whose weapon's next shot is due (in game
  // time, so a pause holds it back) is pressed again, as a new tap would; the aim assist follows the soldier under
  // the crosshair, and with fire-on-target presses the fire button at the weapon's cadence while it rests on one.
  void tick();
  // Lifts pointer `id` where it is, if it is down.
  void lift(int64_t id);
  // Space, Enter, Escape and the pad's A over a skippable screen (the first mission's intro): presses its button
  // bound to a "skip" handler, as a tap on it would. False when no such button is showing.
  bool skipIntro();
  // Holds pointer `id` on the button called `name` while `down`, and lifts it after.
  void holdWhile(int64_t id, std::string_view name, bool down);
  bool isDown(int64_t id) const { return pointers_.count(id) != 0; }

  // For drawing: the button a pointer is on, and the joystick.
  const Button* pressedButton() const;
  bool joystickActive() const { return joystickFinger_ != kNone; }
  Vec2 joystickBase() const { return joystickBase_; }
  Vec2 joystickKnob() const { return joystickKnob_; }
  float joystickRadius() const { return 0.09f * screen_.y; }

  AimAssist aimAssist;         // for the finger's drag, the pad's stick and the gyro; never the mouse
  ControlSettings& controls;  // the engine's: the game's options panel and the program change the same ones
  float mouseDegreesPerPixel = 0.15f;
  float dragDegreesPerScreen = 150.0f;  // a drag over the screen's height turns the view this far
  float padDegreesPerSecond = 160.0f;   // a look stick held all the way turns the view this fast

 private:
  static constexpr int64_t kNone = INT64_MIN;
  enum class Role { Ui, Swallowed, Joystick, Look, Drag };
  struct Pointer {
    Role role;
    Vec2 last;
    uint64_t button = 0;  // the UI button's handle
    bool pressedOnDown = false;
    float repeatEvery = 0;  // held in play: seconds of game time between its presses; 0 presses once
    double nextPress = 0;   // the game time its next press is due
    Ref<Component> dragged;           // Drag: the component its moves go to (the options' layout editor) ...
    const MethodInfo* drag = nullptr;  // ... through this handler, with where the finger is
  };
  // A finger landing on a button bound to a "grab" handler grabs it and drags: the press goes through at once,
  // and each move goes to the same component's "drag" handler with the finger's place. False for other buttons.
  bool grabbed(Button& button, Pointer& p);
  void dragTo(const Pointer& p, Vec2 pixel);
  Button* buttonAt(Vec2 pixel, bool* caught) const;
  // The button under pointer `p` if it is still the one it landed on.
  Button* stillOn(const Pointer& p) const;
  void land(int64_t id, Vec2 pixel);
  void setPointer(int64_t id, Vec2 pixel);
  // Turns the view by the player's sensitivity, upside down for inverted look; `assisted` for a finger or a pad.
  void turn(Vec2 degrees, bool assisted = false);
  // The top-most active button called `name` as it is laid out now, and its middle in pixels; null when none.
  Button* shownButton(std::string_view name, Vec2* middle) const;
  void press(Button& button);
  void updateMove();

  Engine& engine_;
  PlayerInput& input_;
  replay::WatchPace* watch_ = nullptr;
  Vec2 screen_{1280, 720};
  Insets safe_;
  std::unordered_map<int64_t, Pointer> pointers_;
  int64_t joystickFinger_ = kNone;
  Vec2 joystickBase_{}, joystickKnob_{};
  Vec2 joystickMove_{};
  Vec2 padMove_{};
  KeyMove keys_;
  bool fingerLast_ = false;  // a finger touched the screen after the mouse last moved or clicked
};

}  // namespace bs
