#pragma once
// Game controllers through SDL's game-controller API, plugged in and out while the game runs, fed into the same
// input router as fingers, keys and the mouse, so the game sees nothing new.
//
// In a mission: the left stick walks, the right stick looks; the right trigger or A holds the HUD's "Fire" button
// as a finger would, the right shoulder or Y the "Ultra" button; Start pauses.
// Everywhere (menus, the pause, completion and game-over screens, panels over the mission): the D-pad moves a
// cursor drawn over the screen, and in menus the left stick too; A taps at the cursor in menus, X everywhere. In a
// mission the cursor shows for a while after the D-pad or X moved or used it.
#include <SDL2/SDL.h>

#include <map>

#include "platform/math/vec.h"

namespace bs {

class Engine;
class InputRouter;

class Gamepad {
 public:
  Gamepad(Engine& engine, InputRouter& router) : engine_(engine), router_(router) {}
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Takes a controller event (plugged in or out, a button, an axis); false for any other event.
  bool handle(const SDL_Event& e);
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
    SDL_GameController* controller = nullptr;
    Sint16 axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    bool trigger = false;
  };
  void plugged(int deviceIndex);
  void unplugged(SDL_JoystickID id);
  void button(Uint8 which, bool down);
  void trigger(Pad& pad, Sint16 value);
  // Of every pad, the one leaning furthest on this stick, with the dead zone taken off.
  Vec2 stick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const;
  bool held(SDL_GameControllerButton b) const;
  void fire(int64_t pointer, const char* button, bool down);
  void tapAtCursor(bool down);
  void showCursor() { shownUntil_ = clock_ + cursorLingers; }

  Engine& engine_;
  InputRouter& router_;
  std::map<SDL_JoystickID, Pad> pads_;
  Vec2 cursor_{0.5f, 0.5f};  // a fraction of the screen each way, origin top-left
  double clock_ = 0, shownUntil_ = -1;
};

}  // namespace bs
