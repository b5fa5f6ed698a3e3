/*
 * Turns SDL's controller events into plugs, axis moves and button presses on the shared Gamepad,
 * and sends rumbles back to the controllers. handle() sorts the events; plugged() opens a
 * controller and files it in controllers_ under its instance id, and unplugged() closes it again.
 * rumble() and the destructor walk the same map.
 */
#include "app/desktop/sdl_gamepad.h"

#include <fmt/format.h>

#include "app/window/gamepad.h"
#include "platform/log/log.h"

namespace bs {

// SDL numbers a controller's parts as the pad does.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX) &&
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));
// handle() casts SDL's numbers straight to PadAxis and PadButton, so a mismatch at either end of a
// range stops the build.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));

namespace {
// SDL's axes run over the 16 bits: the sticks -32768..32767, the triggers 0..32767.
float fraction(Sint16 value) { return static_cast<float>(value) / 32767.0f; }
}  // namespace

SdlGamepads::~SdlGamepads() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

bool SdlGamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: plugged(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: unplugged(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis < kPadAxes)
        pads_.axis(e.caxis.which, static_cast<PadAxis>(e.caxis.axis), fraction(e.caxis.value));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A button beyond the pad's range is dropped, yet the event still counts as handled.
      if (e.cbutton.button < kPadButtons)
        pads_.button(e.cbutton.which, static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default: return false;
  }
}

void SdlGamepads::plugged(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log().write(fmt::format("gamepad: cannot open controller {}: {}", deviceIndex, SDL_GetError()));
    return;
  }
  // The added event carries a device index, but the later events carry the instance id, so the map
  // is keyed by the latter.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.count(id)) {  // SDL announces the pads present at start-up more than once
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  pads_.plug(id, name ? name : "");
}

void SdlGamepads::unplugged(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  // An id that was not opened, or is already closed, is ignored.
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  pads_.unplug(id);
}

}  // namespace bs

namespace bs {

void SdlGamepads::rumble(const BuzzFeel& feel) {
  // Expects 0 to 1: 0.5 becomes 32767, about half of the motor's 16-bit range.
  auto strength = [](float f) { return static_cast<Uint16>(f * 0xFFFF); };
  for (auto& [id, controller] : controllers_)
    SDL_GameControllerRumble(controller, strength(feel.low), strength(feel.high),
                             static_cast<Uint32>(feel.onMs + feel.offMs + feel.againMs));
}

}  // namespace bs
