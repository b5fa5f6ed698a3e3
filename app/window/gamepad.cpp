#include "app/window/gamepad.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/window/input_router.h"
#include "app/window/pause_hook.h"
#include "platform/log/log.h"

namespace bs {

namespace {

// The names the HUD's buttons carry in the mission scenes.
constexpr const char* kFireButton = "Fire";
constexpr const char* kUltraButton = "Ultra";

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A stick's lean with the dead zone cut out and the rest stretched back over 0..1, so it starts gently.
Vec2 beyondDeadZone(Vec2 v, float deadZone) {
  float len = length(v);
  if (len <= deadZone || len <= 0) return {};
  float scaled = (std::min(len, 1.0f) - deadZone) / (1.0f - deadZone);
  return v * (scaled / len);
}

}  // namespace

Gamepad::~Gamepad() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

bool Gamepad::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: plugged(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: unplugged(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end() || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
      it->second.axes[e.caxis.axis] = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(it->second, e.caxis.value);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      if (it == pads_.end() || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (it->second.buttons[e.cbutton.button] == down) return true;  // a repeat of what is known
      it->second.buttons[e.cbutton.button] = down;
      button(e.cbutton.button, down);
      return true;
    }
    default: return false;
  }
}

void Gamepad::plugged(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log().write(fmt::format("gamepad: cannot open controller {}: {}", deviceIndex, SDL_GetError()));
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {  // SDL announces the pads present at start-up more than once
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  log().write(fmt::format("gamepad connected: {}", name ? name : "unnamed controller"));
}

void Gamepad::unplugged(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  log().write("gamepad disconnected");
  // What it held lets go; a pad still plugged in presses again with its next button.
  for (int64_t pointer : {InputRouter::kPadFire, InputRouter::kPadTrigger, InputRouter::kPadUltra, InputRouter::kPadCursor})
    router_.lift(pointer);
  if (pads_.empty()) router_.padMove({});
}

void Gamepad::releaseAll() {
  for (auto& [id, pad] : pads_) {
    SDL_GameController* controller = pad.controller;
    pad = Pad{};
    pad.controller = controller;
  }
  for (int64_t pointer : {InputRouter::kPadFire, InputRouter::kPadTrigger, InputRouter::kPadUltra, InputRouter::kPadCursor})
    router_.lift(pointer);
  router_.padMove({});
}

void Gamepad::button(Uint8 which, bool down) {
  bool play = router_.inPlay();
  switch (which) {
    case SDL_CONTROLLER_BUTTON_A:
      if (!down) {
        router_.lift(InputRouter::kPadFire);
        tapAtCursor(false);
      } else if (play) {
        fire(InputRouter::kPadFire, kFireButton, true);
      } else {
        tapAtCursor(true);
      }
      break;
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      if (!down || play) fire(InputRouter::kPadUltra, kUltraButton, down);
      break;
    case SDL_CONTROLLER_BUTTON_X:
      showCursor();
      tapAtCursor(down);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down && play) requestPause(engine_);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      if (down) showCursor();
      break;
    default: break;
  }
}

// The trigger is a button with a little slack, so that a finger resting on it does not fire again and again.
void Gamepad::trigger(Pad& pad, Sint16 value) {
  float pressed = static_cast<float>(value) / 32767.0f;
  if (!pad.trigger && pressed >= triggerPressed) {
    pad.trigger = true;
    if (router_.inPlay()) fire(InputRouter::kPadTrigger, kFireButton, true);
  } else if (pad.trigger && pressed <= triggerReleased) {
    pad.trigger = false;
    fire(InputRouter::kPadTrigger, kFireButton, false);
  }
}

void Gamepad::fire(int64_t pointer, const char* name, bool down) {
  if (down) router_.holdButton(pointer, name);
  else router_.lift(pointer);
}

void Gamepad::tapAtCursor(bool down) {
  if (down) router_.pointerDown(InputRouter::kPadCursor, cursor());
  else if (router_.isDown(InputRouter::kPadCursor)) router_.pointerUp(InputRouter::kPadCursor, cursor());
}

void Gamepad::tick(float dt) {
  clock_ += dt;
  if (pads_.empty()) return;
  bool play = router_.inPlay();
  Vec2 walk = stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
  // The pad's sticks point down the screen for positive y; the game walks forward and looks up for positive y.
  router_.padMove(play ? Vec2{walk.x, -walk.y} : Vec2{});
  if (play) {
    Vec2 look = stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    router_.padLook({look.x, -look.y}, dt);
  }

  Vec2 steer{static_cast<float>(held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) - static_cast<float>(held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
             static_cast<float>(held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) - static_cast<float>(held(SDL_CONTROLLER_BUTTON_DPAD_UP))};
  if (!play) steer = steer + walk;
  if (float len = length(steer); len > 1) steer = steer * (1 / len);
  if (steer.x == 0 && steer.y == 0) return;
  Vec2 screen = router_.screen();
  float step = cursorSpeed * dt;  // in screen heights
  cursor_.x = std::clamp(cursor_.x + steer.x * step * screen.y / std::max(screen.x, 1.0f), 0.0f, 1.0f);
  cursor_.y = std::clamp(cursor_.y + steer.y * step, 0.0f, 1.0f);
  if (play) showCursor();
  if (router_.isDown(InputRouter::kPadCursor)) router_.pointerMove(InputRouter::kPadCursor, cursor());
}

Vec2 Gamepad::stick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const {
  Vec2 best{};
  for (const auto& [id, pad] : pads_) {
    Vec2 v{static_cast<float>(pad.axes[x]) / 32767.0f, static_cast<float>(pad.axes[y]) / 32767.0f};
    if (length(v) > length(best)) best = v;
  }
  return beyondDeadZone(best, std::clamp(router_.controls.stickDeadZone, 0.0f, kMaxStickDeadZone));
}

bool Gamepad::held(SDL_GameControllerButton b) const {
  for (const auto& [id, pad] : pads_)
    if (pad.buttons[b]) return true;
  return false;
}

bool Gamepad::cursorShown() const { return !pads_.empty() && (!router_.inPlay() || clock_ < shownUntil_); }

Vec2 Gamepad::cursor() const { return {cursor_.x * router_.screen().x, cursor_.y * router_.screen().y}; }

float Gamepad::cursorRadius() const { return 0.022f * router_.screen().y; }

}  // namespace bs
