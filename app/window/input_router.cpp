/*
 * Each pointer gets a role when it lands, kept in a map by pointer id, and later moves, the lift
 * and the per-frame tick act by that role instead of deciding again. Walking has three sources,
 * joystick, pad and keys, each stored apart and merged into one move vector whenever one changes.
 * Turning instead adds to the pending look, so several events can build up one turn. Button
 * presses are posted to the engine, while grab and drag handlers run at once. A watched replay is
 * checked before the scene's UI when a pointer lands.
 */
#include "app/window/input_router.h"

#include <algorithm>
#include <cmath>

#include "app/render/watch_bar.h"
#include "app/replay/watch_pace.h"
#include "combat/shooting.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/scene/first_person.h"
#include "platform/render/pointer.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui.h"

namespace bs {

namespace {

// Packs the generation above the index, so handles that share an index but differ in generation
// give different keys: generation 3, index 7 gives 3 * 2^32 + 7.
uint64_t keyOf(const Button& b) { return (static_cast<uint64_t>(b.handle().generation) << 32) | b.handle().index; }

}  // namespace

InputRouter::InputRouter(Engine& engine, PlayerInput& input)
    : controls(engine.controls()), engine_(engine), input_(input) {}

void InputRouter::setScreen(Vec2 size, const Insets& safe) {
  // Stored before the early return, so new insets take effect even when the size is unchanged.
  safe_ = safe;
  if (size == screen_) return;
  // The same places in the new pixels, so that a drag going on moves on from where the finger is, not by the jump.
  Vec2 by{screen_.x > 0 ? size.x / screen_.x : 1, screen_.y > 0 ? size.y / screen_.y : 1};
  // From 1280x720 to 2560x1440, a finger at (300, 500) moves to (600, 1000). The joystick's move
  // needs no rescaling, being a fraction of its radius.
  auto rescale = [&](Vec2& p) { p = {p.x * by.x, p.y * by.y}; };
  for (auto& [id, p] : pointers_) rescale(p.last);
  rescale(joystickBase_);
  rescale(joystickKnob_);
  screen_ = size;
}

bool InputRouter::inPlay() const { return engine_.timeScale() > 0 && inMission(); }

bool InputRouter::isMission(const Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) return false;
  return scene->firstComponent<FirstPersonBody>([](FirstPersonBody& body) {
    return body.enabled() && body.gameObject().activeInHierarchy();
  }) != nullptr;
}

bool InputRouter::wantsMouseLook() const {
  bool caught = false;
  // The last test relies on buttonAt having run first, since that call sets `caught`; a panel that
  // takes taps without being a button also frees the mouse.
  return inPlay() && !watchingReplay() && !buttonAt(screen_ * 0.5f, &caught) && !caught;
}

bool InputRouter::watchingReplay() const { return watch_ && watch_->watching(); }

bool InputRouter::leaveReplay() {
  if (!watchingReplay()) return false;
  watch_->askToLeave();
  return true;
}

// A null result has two meanings, told apart by `caught`: true when something other than a button
// takes the tap, false when the tap meets no UI at all.
Button* InputRouter::buttonAt(Vec2 pixel, bool* caught) const {
  *caught = false;
  Scene* scene = engine_.scene();
  if (!scene || screen_.x <= 0 || screen_.y <= 0) return nullptr;
  TapResult tap = tapAt(*scene, {pixel.x / screen_.x, pixel.y / screen_.y}, screen_, mirrored(), safe_);
  *caught = tap.hit != nullptr;
  return tap.button;
}

void InputRouter::press(Button& button) {
  // The button may go away before the posted call runs, so a Ref is kept and looked up again then;
  // a press whose button is gone does nothing.
  engine_.post("press " + button.gameObject().path(), [target = Ref<Button>(button)] {
    if (Button* b = target.get()) b->press();
  });
}

bool InputRouter::skipIntro() {
  Scene* scene = engine_.scene();
  if (!scene) return false;
  Button* skip = scene->firstComponent<Button>([](Button& b) {
    if (!b.enabled() || !b.interactable || !b.gameObject().activeInHierarchy()) return false;
    return std::any_of(b.onClick.begin(), b.onClick.end(),
                       [](const HandlerBinding& h) { return h.method && h.method->name == "skip"; });
  });
  if (skip) press(*skip);
  return skip != nullptr;
}

void InputRouter::setPointer(int64_t id, Vec2 pixel) {
  if (id <= kPadCursor) return;  // the pad aims through the middle of the picture
  // Stored as fractions with y pointing up: pixel (320, 180) on a 1280x720 screen becomes (0.25,
  // 0.75).
  pointerPosition() = {pixel.x / std::max(screen_.x, 1.0f), 1.0f - pixel.y / std::max(screen_.y, 1.0f)};
}

// Marks which device was used last and moves the aim, then lands. Pad and held-button presses go
// straight to land(), so they change neither by this path.
void InputRouter::pointerDown(int64_t id, Vec2 pixel) {
  if (id >= 0) fingerLast_ = true;
  if (id == kMouse) fingerLast_ = false;
  setPointer(id, pixel);
  land(id, pixel);
}

void InputRouter::land(int64_t id, Vec2 pixel) {
  if (watchingReplay()) {
    // The replay plays its own input: a touch is for its controls or for nothing.
    int button = render::watchButtonAt(pixel, screen_, safe_);
    // Pause and back are tested before the general case, so speedOf() receives only the remaining
    // buttons.
    if (button == render::kPauseButton) watch_->togglePause();
    else if (button == render::kBackButton) watch_->askToLeave();
    else if (button >= 0) watch_->setSpeed(render::speedOf(button));
    pointers_[id] = Pointer{Role::Swallowed, pixel};
    return;
  }
  bool caught = false;
  Button* button = buttonAt(pixel, &caught);
  bool play = inPlay();
  Pointer p{Role::Swallowed, pixel};
  // A grab is tried before an ordinary press; on success the landing place is sent as the first
  // drag, so the target need not wait for a move.
  if (button && grabbed(*button, p)) {
    dragTo(p, pixel);
  } else if (button) {
    p.role = Role::Ui;
    p.button = keyOf(*button);
    // Remembered from the landing, so a press made at once is not repeated on lifting, even if
    // play has stopped in between.
    p.pressedOnDown = play;
    if (play) {
      press(*button);  // fire buttons act as the finger lands
      p.repeatEvery = heldCadence(*button);
      p.nextPress = engine_.clock().time + p.repeatEvery;
    }
  } else if (caught || !play || id < 0) {
    // Negative ids end here when no button is under them, which keeps the mouse and pad pointers
    // from becoming a joystick or a look drag.
    p.role = Role::Swallowed;
  } else if (joystickArea(controls).contains({pixel.x / std::max(screen_.x, 1.0f), pixel.y / std::max(screen_.y, 1.0f)}) &&
             joystickFinger_ == kNone) {
    p.role = Role::Joystick;
    joystickFinger_ = id;
    joystickBase_ = joystickKnob_ = pixel;
    joystickMove_ = {};
    updateMove();
  } else {
    // A second finger in the joystick's area also comes here while the first holds the joystick.
    p.role = Role::Look;
  }
  pointers_[id] = p;
}

bool InputRouter::grabbed(Button& button, Pointer& p) {
  for (const HandlerBinding& h : button.onClick) {
    if (!h.method || h.method->name != "grab") continue;
    Component* target = h.target.get();
    // Without a live target that has a "drag" method the grab is refused before its handler runs,
    // and the caller treats the button as an ordinary one.
    if (!target || !(p.drag = target->type().method("drag"))) return false;
    p.role = Role::Drag;
    p.dragged = *target;
    engine_.callHandler(*target, *h.method, h.argument);
    return true;
  }
  return false;
}

void InputRouter::dragTo(const Pointer& p, Vec2 pixel) {
  Component* target = p.dragged.get();
  if (!target) return;
  // Where the finger is, in ten-thousandths of the screen across and down.
  auto part = [](float at, float of) { return static_cast<int32_t>(std::lround(std::clamp(at / std::max(of, 1.0f), 0.0f, 1.0f) * 10000)); };
  // Both places travel in one integer: a quarter across and half down gives 2500 * 100000 + 5000 =
  // 250005000. The largest, 1000010000, still fits in 32 bits.
  engine_.callHandler(*target, *p.drag, part(pixel.x, screen_.x) * 100000 + part(pixel.y, screen_.y));
}

void InputRouter::pointerMove(int64_t id, Vec2 pixel) {
  setPointer(id, pixel);
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  Vec2 delta = pixel - p.last;
  p.last = pixel;
  if (p.role == Role::Drag) {
    dragTo(p, pixel);
  } else if (p.role == Role::Look) {
    // On a screen 720 pixels high, a 72-pixel drag makes 15 degrees before the player's
    // sensitivity.
    float k = dragDegreesPerScreen / std::max(screen_.y, 1.0f);
    turn({delta.x * k, -delta.y * k}, true);
  } else if (p.role == Role::Joystick) {
    Vec2 d = pixel - joystickBase_;
    float r = joystickRadius(), len = std::sqrt(d.x * d.x + d.y * d.y);
    // Past the rim the offset is shortened to the radius but keeps its direction, so the move's
    // length stays within 1.
    if (len > r) d = d * (r / len);
    joystickKnob_ = joystickBase_ + d;
    joystickMove_ = {d.x / r, -d.y / r};  // up on the screen walks forward
    updateMove();
  }
}

void InputRouter::pointerUp(int64_t id, Vec2 pixel) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied because erasing the entry destroys the original, which is still needed below.
  Pointer p = it->second;
  pointers_.erase(it);
  if (p.role == Role::Ui && !p.pressedOnDown) {
    p.last = pixel;
    if (Button* under = stillOn(p)) press(*under);  // a finger that slid off cancels the tap
  } else if (p.role == Role::Joystick) {
    joystickFinger_ = kNone;
    joystickMove_ = {};
    updateMove();
  }
}

void InputRouter::mouseLook(Vec2 delta) {
  fingerLast_ = false;
  pointerPosition() = {0.5f, 0.5f};  // a captured mouse aims through the middle of the picture
  turn({delta.x * mouseDegreesPerPixel, -delta.y * mouseDegreesPerPixel});
}

void InputRouter::turn(Vec2 degrees, bool assisted) {
  Vec2 by = lookTurn(controls, degrees);
  input_.look = input_.look + (assisted && inPlay() ? aimAssist.look(engine_, by) : by);
}

void InputRouter::gyroLook(Vec2 degrees) {
  if (!controls.gyroAim || !inPlay() || watchingReplay()) return;
  float s = controls.gyroSensitivity;
  // Passes by lookTurn(), so the general look sensitivity and inversion are not applied on top of
  // the gyro's own.
  Vec2 by{degrees.x * s, (controls.gyroInvert ? -degrees.y : degrees.y) * s};
  input_.look = input_.look + aimAssist.look(engine_, by);
}

void InputRouter::padMove(Vec2 stick) {
  padMove_ = stick;
  updateMove();
}

void InputRouter::padLook(Vec2 stick, float dt) {
  // A centred stick returns before the aim is touched; otherwise a resting pad would pull the
  // pointer to the middle every frame.
  if (stick.x == 0 && stick.y == 0) return;
  pointerPosition() = {0.5f, 0.5f};
  turn(stick * (padDegreesPerSecond * dt), true);
}

Button* InputRouter::shownButton(std::string_view name, Vec2* middle) const {
  Scene* scene = engine_.scene();
  if (!scene) return nullptr;
  std::vector<UiElement> elements = layoutUi(*scene, screen_, mirrored(), safe_);
  // Walked from the end because later elements lie on top; the middle is flipped from the layout's
  // upward y to pixels counted from the top.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Ref<Button> button = it->object->get<Button>();
    if (it->object->name() != name || !button) continue;
    *middle = {(it->rect.x0 + it->rect.x1) / 2, screen_.y - (it->rect.y0 + it->rect.y1) / 2};
    return button.get();
  }
  return nullptr;
}

bool InputRouter::holdButton(int64_t id, std::string_view name) {
  Vec2 middle;
  if (!shownButton(name, &middle)) return false;
  pointerPosition() = {0.5f, 0.5f};
  // Landing finds what is there, as for a finger: a panel over the button takes the touch instead.
  land(id, middle);
  return true;
}

Button* InputRouter::stillOn(const Pointer& p) const {
  bool caught = false;
  Button* under = buttonAt(p.last, &caught);
  return under && keyOf(*under) == p.button ? under : nullptr;
}

void InputRouter::tick() {
  if (!inPlay() || watchingReplay()) {
    aimAssist.reset();
    return;
  }
  // The empty turn lets the assist add its own movement when no input arrives.
  input_.look = input_.look + aimAssist.look(engine_, {});  // a resting thumb follows too
  Vec2 middle;
  Button* fire = controls.fireOnTarget ? shownButton(kTouchButtons[0], &middle) : nullptr;
  bool caught = false;
  // Pressed as a finger on the button would press it, so that a panel over it takes the press instead.
  if (fire && heldCadence(*fire) > 0 && buttonAt(middle, &caught) == fire &&
      aimAssist.fireDue(engine_, heldCadence(*fire)))
    press(*fire);
  double now = engine_.clock().time;
  for (auto& [id, p] : pointers_) {
    // While a finger is off its button the due time stays in the past, so sliding back fires on
    // the next tick.
    if (p.role != Role::Ui || p.repeatEvery <= 0 || now < p.nextPress) continue;
    Button* under = stillOn(p);
    if (!under) continue;  // slid off the button: it fires again once the finger is back on it
    // With a cadence of 0.1, a press due at 5.00 but made at 5.03 is next due at 5.10. After a
    // long frame ending at 5.25 it is due at 5.25, so missed shots are not all made up.
    press(*under);
    // Due by the cadence from the first press, so that frames of any length keep the same rate.
    p.nextPress = std::max(p.nextPress + p.repeatEvery, now);
  }
}

void InputRouter::lift(int64_t id) {
  auto it = pointers_.find(id);
  if (it != pointers_.end()) pointerUp(id, it->second.last);
}

void InputRouter::holdWhile(int64_t id, std::string_view name, bool down) {
  if (down) holdButton(id, name);
  else lift(id);
}

void InputRouter::keys(KeyMove keys) {
  keys_ = keys;
  updateMove();
}

void InputRouter::jump(bool held) { input_.jump = held; }

// The first active source wins outright; they are never summed. Call this after changing any of
// them, or the game keeps the old move.
void InputRouter::updateMove() {
  if (joystickFinger_ != kNone) {
    input_.move = joystickMove_;
    return;
  }
  if (padMove_.x != 0 || padMove_.y != 0) {
    input_.move = padMove_;
    return;
  }
  // Opposite keys cancel, and a diagonal such as (1, 1) is shortened to about (0.71, 0.71) so that
  // it is no faster than straight ahead.
  Vec2 m{static_cast<float>(keys_.right) - static_cast<float>(keys_.left),
         static_cast<float>(keys_.forward) - static_cast<float>(keys_.back)};
  float len = std::sqrt(m.x * m.x + m.y * m.y);
  input_.move = len > 1 ? m * (1 / len) : m;
}

void InputRouter::releaseAll() {
  // Dropped without going through pointerUp(), so a menu tap still held is abandoned rather than
  // pressed.
  pointers_.clear();
  joystickFinger_ = kNone;
  joystickMove_ = {};
  padMove_ = {};
  keys_ = {};
  input_.jump = false;
  // Comes last, since it works out the move from the fields cleared above.
  updateMove();
}

const Button* InputRouter::pressedButton() const {
  // A pointer that slid off its button is passed over, so the button stops looking pressed until
  // the pointer returns.
  for (const auto& [id, p] : pointers_)
    if (p.role == Role::Ui && p.button)
      if (Button* under = stillOn(p)) return under;
  return nullptr;
}

}  // namespace bs
