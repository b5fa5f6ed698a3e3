/*
 * Keeps the state of every plugged pad and turns it into the router's moves, looks and pointer
 * presses. Input comes in as single events through axis() and button(), or as whole readings
 * through read(), which passes on only what changed to those two. Buttons and the right trigger
 * act as they arrive, while sticks and the directional pad act in tick(), which must run each
 * frame. All pads share one set of pointers and one cursor, and an id must be plugged before its
 * input counts.
 */
#include "app/window/gamepad.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/input_router.h"
#include "app/window/pause_hook.h"
#include "platform/log/log.h"

namespace bs {

namespace {

// The names the HUD's buttons carry in the mission scenes.
constexpr const char* kFireButton = "Fire";
constexpr const char* kUltraButton = "Ultra";

// What the pad's own pointers hold, let go of together.
constexpr int64_t kPadPointers[] = {InputRouter::kPadFire, InputRouter::kPadTrigger, InputRouter::kPadUltra,
                                    InputRouter::kPadCursor};

// The standard mapping's buttons by their number; the triggers (6, 7) are read as axes instead.
constexpr PadButton kNotAButton = PadButton::Count;
constexpr PadButton kStandardButtons[] = {
    PadButton::A,      PadButton::B,     PadButton::X,         PadButton::Y,
    PadButton::LeftShoulder, PadButton::RightShoulder, kNotAButton, kNotAButton,
    PadButton::Back,   PadButton::Start, PadButton::LeftStick, PadButton::RightStick,
    PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
    PadButton::Guide,
};
constexpr int kStandardLeftTrigger = 6, kStandardRightTrigger = 7;

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A stick's lean with the dead zone cut out and the rest stretched back over 0..1, so it starts gently.
Vec2 beyondDeadZone(Vec2 v, float deadZone) {
  float len = length(v);
  if (len <= deadZone || len <= 0) return {};
  // With a dead zone of 0.2 a lean of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. A lean beyond 1, as a
  // corner can give, counts as 1. The dead zone must stay below 1, or this divides by zero.
  float scaled = (std::min(len, 1.0f) - deadZone) / (1.0f - deadZone);
  return v * (scaled / len);
}

}  // namespace

PadState standardPad(const double* axes, int axisCount, const double* buttonValues, const bool* buttonsHeld,
                     int buttonCount) {
  PadState pad;
  // Both loops stop at the shorter of the pad's count and the table's, so extra axes or buttons
  // are ignored and a short report is not read past its end.
  for (int i = 0; i < std::min(axisCount, 4); ++i) pad.axes[i] = static_cast<float>(axes[i]);
  for (int i = 0; i < std::min<int>(buttonCount, std::size(kStandardButtons)); ++i)
    if (kStandardButtons[i] != kNotAButton) pad[kStandardButtons[i]] = buttonsHeld[i];
  if (buttonCount > kStandardLeftTrigger)
    pad[PadAxis::LeftTrigger] = static_cast<float>(buttonValues[kStandardLeftTrigger]);
  if (buttonCount > kStandardRightTrigger)
    pad[PadAxis::RightTrigger] = static_cast<float>(buttonValues[kStandardRightTrigger]);
  return pad;
}

void Gamepad::plug(int id, std::string_view name) {
  if (plugged(id)) return;
  pads_[id];
  log().write(fmt::format("gamepad connected: {}", name.empty() ? "unnamed controller" : std::string(name)));
}

void Gamepad::unplug(int id) {
  if (pads_.erase(id) == 0) return;
  log().write("gamepad disconnected");
  // What it held lets go; a pad still plugged in presses again with its next button.
  liftAll();
  if (pads_.empty()) router_.padMove({});
}

void Gamepad::releaseAll() {
  for (auto& [id, pad] : pads_) {
    // The last reading survives the reset because read() compares against it. A button still held
    // down then shows no change and is not pressed again; it must be let go first.
    PadState lastReading = pad.lastReading;
    pad = Pad{};
    pad.lastReading = lastReading;
  }
  liftAll();
  router_.padMove({});
}

void Gamepad::liftAll() {
  for (int64_t pointer : kPadPointers) router_.lift(pointer);
}

void Gamepad::axis(int id, PadAxis which, float value) {
  auto it = pads_.find(id);
  if (it == pads_.end() || which == PadAxis::Count) return;
  it->second.state[which] = value;
  // The right trigger acts at once, as a button would; the other axes are only stored for tick()
  // to read.
  if (which == PadAxis::RightTrigger) trigger(it->second, value);
}

void Gamepad::button(int id, PadButton which, bool down) {
  auto it = pads_.find(id);
  if (it == pads_.end() || which == PadButton::Count) return;
  if (it->second.state[which] == down) return;  // a repeat of what is known
  it->second.state[which] = down;
  pressed(which, down);
}

// Changes are measured against the last reading and not against the state, which releaseAll()
// clears.
void Gamepad::read(int id, const PadState& now) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  PadState before = it->second.lastReading;
  it->second.lastReading = now;
  for (int a = 0; a < kPadAxes; ++a)
    if (now.axes[a] != before.axes[a]) axis(id, static_cast<PadAxis>(a), now.axes[a]);
  for (int b = 0; b < kPadButtons; ++b)
    if (now.buttons[b] != before.buttons[b]) button(id, static_cast<PadButton>(b), now.buttons[b]);
}

void Gamepad::pressed(PadButton which, bool down) {
  bool play = router_.inPlay();
  switch (which) {
    case PadButton::A:
      if (down && router_.skipIntro()) break;  // the first mission's intro, wherever the cursor is
      // A release is handled whether in play or not, and for both pointers, because play may have
      // begun or ended since the press. Checking it as the press is checked could leave the fire
      // button held.
      if (!down) {
        router_.lift(InputRouter::kPadFire);
        tapAtCursor(false);
      } else if (play) {
        fire(InputRouter::kPadFire, kFireButton, true);
      } else {
        tapAtCursor(true);
      }
      break;
    case PadButton::Y:
    case PadButton::RightShoulder:
      // A press counts only in play, but a release goes through regardless, for the same reason as
      // with A.
      if (!down || play) fire(InputRouter::kPadUltra, kUltraButton, down);
      break;
    case PadButton::X:
      showCursor();
      tapAtCursor(down);
      break;
    case PadButton::Start:
      if (down && play) requestPause(engine_);
      break;
    case PadButton::DpadUp:
    case PadButton::DpadDown:
    case PadButton::DpadLeft:
    case PadButton::DpadRight:
      if (down) showCursor();
      break;
    default: break;
  }
}

// The trigger is a button with a little slack, so that a finger resting on it does not fire again and again.
void Gamepad::trigger(Pad& pad, float pressed) {
  // A pull outside play still marks the trigger as pulled. Play starting with it held therefore
  // does not fire; it must first ease to triggerReleased.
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
  // The pointer may have been lifted since the press, by releaseAll() for one, and then the
  // button's release taps nothing.
  if (down) router_.pointerDown(InputRouter::kPadCursor, cursor());
  else if (router_.isDown(InputRouter::kPadCursor)) router_.pointerUp(InputRouter::kPadCursor, cursor());
}

void Gamepad::tick(float dt) {
  // The clock runs even with no pad plugged in, since cursorShown() measures its time by it.
  clock_ += dt;
  if (pads_.empty()) return;
  bool play = router_.inPlay();
  Vec2 walk = stick(PadAxis::LeftX, PadAxis::LeftY);
  // The pad's sticks point down the screen for positive y; the game walks forward and looks up for positive y.
  router_.padMove(play ? Vec2{walk.x, -walk.y} : Vec2{});
  if (play) {
    Vec2 look = stick(PadAxis::RightX, PadAxis::RightY);
    router_.padLook({look.x, -look.y}, dt);
  }

  // Opposite directions cancel out. Outside play the left stick is added, and the sum is cut to
  // length 1 so that a diagonal or both together move the cursor no faster.
  Vec2 steer{static_cast<float>(held(PadButton::DpadRight)) - static_cast<float>(held(PadButton::DpadLeft)),
             static_cast<float>(held(PadButton::DpadDown)) - static_cast<float>(held(PadButton::DpadUp))};
  if (!play) steer = steer + walk;
  if (float len = length(steer); len > 1) steer = steer * (1 / len);
  if (steer.x == 0 && steer.y == 0) return;
  Vec2 screen = router_.screen();
  float step = cursorSpeed * dt;  // in screen heights
  // The cursor is kept as fractions of the screen, so the sideways step is scaled by height over
  // width to match in pixels. On a 2000 by 1000 screen a step of 0.01 moves 0.005 across or 0.01
  // down, 10 pixels either way.
  cursor_.x = std::clamp(cursor_.x + steer.x * step * screen.y / std::max(screen.x, 1.0f), 0.0f, 1.0f);
  cursor_.y = std::clamp(cursor_.y + steer.y * step, 0.0f, 1.0f);
  if (play) showCursor();
  // A press held while the cursor moves becomes a drag.
  if (router_.isDown(InputRouter::kPadCursor)) router_.pointerMove(InputRouter::kPadCursor, cursor());
}

// With several pads the stick leaning furthest wins; they are not added up. The dead zone is cut
// after that choice.
Vec2 Gamepad::stick(PadAxis x, PadAxis y) const {
  Vec2 best{};
  for (const auto& [id, pad] : pads_) {
    Vec2 v{pad.state[x], pad.state[y]};
    if (length(v) > length(best)) best = v;
  }
  return beyondDeadZone(best, std::clamp(router_.controls.stickDeadZone, 0.0f, kMaxStickDeadZone));
}

bool Gamepad::held(PadButton b) const {
  for (const auto& [id, pad] : pads_)
    if (pad.state[b]) return true;
  return false;
}

// In menus the cursor shows as long as a pad is plugged in; in play it shows only until
// shownUntil_ on this object's clock.
bool Gamepad::cursorShown() const { return !pads_.empty() && (!router_.inPlay() || clock_ < shownUntil_); }

Vec2 Gamepad::cursor() const { return {cursor_.x * router_.screen().x, cursor_.y * router_.screen().y}; }

// Tied to the screen's height, so it keeps its share of the picture: 22 pixels at a height of
// 1000.
float Gamepad::cursorRadius() const { return 0.022f * router_.screen().y; }

}  // namespace bs
