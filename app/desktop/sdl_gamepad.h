#pragma once
// The desktop's game controllers through SDL's game-controller API: each controller SDL announces is opened and
// its events fill a pad of the shared Gamepad (app/window/gamepad.h), which does what the pad means.
#include <SDL2/SDL.h>

#include <map>

#include "app/window/haptics.h"

namespace bs {

class Gamepad;

class SdlGamepads {
 public:
  explicit SdlGamepads(Gamepad& pads) : pads_(pads) {}
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Takes a controller event (plugged in or out, a button, an axis); false for any other event.
  bool handle(const SDL_Event& e);
  // Rumbles every controller plugged in as `feel` says (its whole length as one rumble: SDL has no pattern);
  // a controller without motors does nothing.
  void rumble(const BuzzFeel& feel);

 private:
  void plugged(int deviceIndex);
  void unplugged(SDL_JoystickID id);

  Gamepad& pads_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace bs
