/*
 * Keeps the engine's control settings, the option pages and the mission's HUD in step. The buttons
 * change the settings, and the row texts, the editor's handles and the HUD are worked out again
 * from them. Starting must record where the content put each label and button before the first
 * layout, because every later layout is computed from those records. Stored places are
 * right-handed fractions of the screen from its top-left; they become HUD units with y upwards,
 * and are mirrored for a left-handed player where the editor shows handles or reads the finger.
 */
#include "flow/options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/scene/error.h"
#include "platform/scene/scene.h"
#include "platform/ui/layout.h"

namespace bs {

namespace {

// Rounded, not cut off, so a product that lands a hair under 70 still reads 70%.
std::string percent(float volume) { return fmt::format("{}%", static_cast<int>(std::lround(volume * 100))); }
std::string onOff(bool on) { return on ? "ON" : "OFF"; }

// Each row of the panel: how a step changes its value and how the value reads.
struct OptionRow {
  // The direction is -1 or +1; switches ignore it and flip either way. Lambdas without captures
  // turn into these plain pointers, which lets the table be constexpr.
  void (*step)(ControlSettings& c, int direction);
  std::string (*shown)(const ControlSettings& c);
};

// The entries stand in the order of `Options::Row`, since the row number indexes this table and
// the value texts alike. A new row needs its entry at the same position, or buttons would change
// one setting and show another.
constexpr OptionRow kOptionRows[Options::kRows] = {
    {[](ControlSettings& c, int d) { c.lookSensitivity = steppedLookSensitivity(c.lookSensitivity, d); },
     [](const ControlSettings& c) { return fmt::format("{:.2f}", c.lookSensitivity); }},
    {[](ControlSettings& c, int) { c.invertLook = !c.invertLook; },
     [](const ControlSettings& c) { return onOff(c.invertLook); }},
    {[](ControlSettings& c, int) { c.leftHanded = !c.leftHanded; },
     [](const ControlSettings& c) { return onOff(c.leftHanded); }},
    {[](ControlSettings& c, int d) { c.soundVolume = steppedVolume(c.soundVolume, d); },
     [](const ControlSettings& c) { return percent(c.soundVolume); }},
    {[](ControlSettings& c, int d) { c.musicVolume = steppedVolume(c.musicVolume, d); },
     [](const ControlSettings& c) { return percent(c.musicVolume); }},
    {[](ControlSettings& c, int) { c.graphics = c.graphics == Graphics::High ? Graphics::Low : Graphics::High; },
     [](const ControlSettings& c) { return std::string(c.graphics == Graphics::High ? "HIGH: SHADOWS" : "LOW: NO SHADOWS"); }},
    {[](ControlSettings& c, int) { c.aimAssist = !c.aimAssist; },
     [](const ControlSettings& c) { return onOff(c.aimAssist); }},
    {[](ControlSettings& c, int) { c.fireOnTarget = !c.fireOnTarget; },
     [](const ControlSettings& c) { return onOff(c.fireOnTarget); }},
    {[](ControlSettings& c, int) { c.haptics = !c.haptics; },
     [](const ControlSettings& c) { return onOff(c.haptics); }},
    {[](ControlSettings& c, int) { c.gyroAim = !c.gyroAim; },
     [](const ControlSettings& c) { return onOff(c.gyroAim); }},
    {[](ControlSettings& c, int d) { c.gyroSensitivity = steppedLookSensitivity(c.gyroSensitivity, d); },
     [](const ControlSettings& c) { return fmt::format("{:.2f}", c.gyroSensitivity); }},
    {[](ControlSettings& c, int) { c.gyroInvert = !c.gyroInvert; },
     [](const ControlSettings& c) { return onOff(c.gyroInvert); }},
    {[](ControlSettings& c, int d) { c.hudScale = steppedHudScale(c.hudScale, d); },
     [](const ControlSettings& c) { return fmt::format("{}%", static_cast<int>(std::lround(c.hudScale * 100))); }},
};

// The HUD's units: every canvas of the game lays out 1280 by 720 over the screen.
constexpr Vec2 kHud{1280, 720};
// The labels the HUD size scales, each from the corner it stands in.
constexpr const char* kHudLabels[] = {"/Canvas/TimeLabel",   "/Canvas/ScoreLabel", "/Canvas/ScoreCaption",
                                      "/Canvas/KillLabel",   "/Canvas/KillCaption", "/Canvas/HealthHud"};
// The parts the editor moves: the buttons of every weapon's fire set under "/Canvas/FireControls", and the pause
// button; the joystick's area is the input's own (platform/input/controls.h).
constexpr const char* kFireControls = "/Canvas/FireControls";
constexpr const char* kPauseButton = "/PauseMenu/PauseButton";
// The joystick has no button to look up, so its entry is null; only the fire and ultra entries are
// used as names.
constexpr const char* kSetButtons[] = {nullptr, "Fire", "Ultra"};  // by LayoutPart
constexpr const char* kPartWords[] = {"WALK", "FIRE", "ULTRA", "PAUSE"};  // by LayoutPart, as the editor names them
constexpr float kThumb = 81.3f;  // 44 CSS pixels of a phone's 390, in the HUD's 720

Rect contentRect(const RectTransform& rt) { return placeInParent(rt, {0, 0, kHud.x, kHud.y}); }
Vec2 middleOf(const Rect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

}  // namespace

// The shorter side decides: a part of 100 by 120 needs at least 81.3 / 100 = 0.813, unless the
// general minimum is larger. Taking at least 1 for the side keeps a part without size from
// dividing by zero.
float Options::smallestScale(Vec2 contentSize) {
  return std::max(kMinLayoutScale, kThumb / std::max(1.0f, std::min(contentSize.x, contentSize.y)));
}

// Records the content's positions and scales, then lays the HUD out for the first time. The order
// matters: recording after a layout would take moved or scaled values for the content's own.
void Options::start() {
  auto placed = [](GameObject& object) {
    Ref<RectTransform> rt = object.get<RectTransform>();
    return Placed{rt, rt->anchoredPosition, object.transform().localScale()};
  };
  for (const char* path : kHudLabels)
    if (Ref<GameObject> label = scene().find(path)) labels_.push_back(placed(*label));
  auto take = [&](int part, GameObject& object) {
    Placed p = placed(object);
    // The first copy found gives the part its centre and size; further copies, from other weapons'
    // sets, are only recorded so that they move along.
    if (parts_[part].copies.empty()) {
      Rect r = contentRect(*p.rect);
      Vec2 m = middleOf(r);
      // The rectangle's y runs upwards and the place's downwards: a middle at (1088, 144) becomes
      // (0.85, 1 - 0.2) = (0.85, 0.8).
      parts_[part].centre = {m.x / kHud.x, 1 - m.y / kHud.y};
      parts_[part].size = {r.width(), r.height()};
    }
    parts_[part].copies.push_back(p);
  };
  // The joystick gets a centre and size for its handle but no copies, as no scene object is moved
  // for it here.
  parts_[kLayoutJoystick].centre = kJoystickAreaSize * 0.5f;
  parts_[kLayoutJoystick].size = {kJoystickAreaSize.x * kHud.x, kJoystickAreaSize.y * kHud.y};
  if (Ref<GameObject> sets = scene().find(kFireControls))
    for (GameObject* set : sets->transform().children())
      for (int part : {kLayoutFire, kLayoutUltra})
        if (Ref<GameObject> button = set->transform().find(kSetButtons[part])) take(part, *button);
  if (Ref<GameObject> pause = scene().find(kPauseButton)) take(kLayoutPause, *pause);
  // Stand-ins for parts this scene lacks keep the size of their kind, so the editor still shows them.
  if (parts_[kLayoutUltra].copies.empty()) parts_[kLayoutUltra] = {{}, {0.75f, 0.806f}, {120, 120}};
  show();
  layOut();
}

// The texts are refreshed only while a page that shows them is up. The layout is asked for every
// frame, and returns early when nothing it uses has changed.
void Options::update() {
  if (panel->activeSelf() || touch->activeSelf()) show();
  layOut();
}

void Options::open() {
  show();
  panel->setActive(true);
}

void Options::close() {
  panel->setActive(false);
  touch->setActive(false);
  editor->setActive(false);
}

// One page at a time: the panel, its TOUCH page or the layout editor; BACK and DONE lead one page back.
void Options::openTouch() {
  show();
  panel->setActive(false);
  touch->setActive(true);
}

void Options::closeTouch() {
  touch->setActive(false);
  panel->setActive(true);
}

// The handles are brought up to date before the editor appears, because the layout pass refreshes
// them only while the editor is active.
void Options::openLayout() {
  showHandles();
  touch->setActive(false);
  editor->setActive(true);
}

void Options::closeLayout() {
  editor->setActive(false);
  touch->setActive(true);
  // Ends the grab, so a late finger move changes nothing.
  grabbed_ = -1;
}

// Only the settings and handles change here; the HUD follows on the next update, when the layout
// is seen to differ.
void Options::resetLayout() {
  engine().controls().layout = {};
  showHandles();
}

// Reports a row outside 0 to 12 before it can index the table, then steps the live settings and
// rewrites the texts.
void Options::change(int32_t row, int direction) {
  if (row < 0 || row >= kRows) throwMissing(fmt::format("option row {} (there are {})", row, static_cast<int>(kRows)));
  kOptionRows[row].step(engine().controls(), direction);
  show();
}

void Options::show() {
  for (int row = 0; row < kRows; ++row) values[row]->text = kOptionRows[row].shown(engine().controls());
}

// A part the player never moved has no place of its own to read, so the content's centre stands
// in.
Vec2 Options::centreOf(int part) const {
  const LayoutPlace& place = engine().controls().layout[static_cast<std::size_t>(part)];
  return place.moved ? place.centre : parts_[part].centre;
}

// Works from the recorded content values, not the current ones, so repeated passes do not add up:
// at HUD size 1.2 a label recorded at 100 goes to 120, and stays there on the next pass.
void Options::layOut() {
  const ControlSettings& c = engine().controls();
  // The flag forces the first pass, when the settings could happen to equal the untouched
  // `laidOut_`. Another setting that affects the layout would have to be compared here too.
  if (laidOutOnce_ && c.layout == laidOut_.layout && c.hudScale == laidOut_.hudScale) return;
  laidOutOnce_ = true;
  laidOut_ = c;
  for (Placed& label : labels_) {
    label.rect->anchoredPosition = label.position * c.hudScale;
    label.rect->gameObject().transform().setLocalScale(label.scale * c.hudScale);
  }
  for (int part = kLayoutFire; part < kLayoutParts; ++part) {
    const LayoutPlace& place = c.layout[static_cast<std::size_t>(part)];
    float size = std::clamp(place.scale, smallestOf(part), kMaxLayoutScale);
    for (Placed& copy : parts_[part].copies) {
      RectTransform& rt = *copy.rect;
      // The content's position goes back first, because the rectangle measured below must be the
      // content's own. For an unmoved part this, with its recorded scale, is the whole restore.
      rt.anchoredPosition = copy.position;
      rt.gameObject().transform().setLocalScale(copy.scale * (place.moved ? size : 1.0f));
      if (!place.moved) continue;
      // Scaled about its pivot, the middle moves too: the pivot goes where the wanted middle comes out.
      Rect r = contentRect(rt);
      Vec2 pivot{r.x0 + rt.pivot.x * r.width(), r.y0 + rt.pivot.y * r.height()};
      Vec2 want{place.centre.x * kHud.x, (1 - place.centre.y) * kHud.y};
      // With a rectangle from x 1100 to 1220, its pivot on the right edge, size 1.5 and a wanted
      // middle of 640, the shift is 640 - 1220 + 60 × 1.5 = -490. The pivot lands on 730 and the
      // middle, now 90 to its left, on 640.
      rt.anchoredPosition = copy.position + want - pivot - (middleOf(r) - pivot) * size;
    }
  }
  if (editor->activeSelf()) showHandles();
}

void Options::showHandles() {
  const ControlSettings& c = engine().controls();
  for (int part = 0; part < kLayoutParts; ++part) {
    Vec2 centre = centreOf(part);
    if (c.leftHanded && part != kLayoutPause) centre.x = 1 - centre.x;  // as the mission shows it
    const LayoutPlace& place = c.layout[static_cast<std::size_t>(part)];
    float scale = std::clamp(place.moved ? place.scale : 1.0f, smallestOf(part), kMaxLayoutScale);
    RectTransform& handle = *handles[part];
    handle.anchoredPosition = {centre.x * kHud.x, (1 - centre.y) * kHud.y};
    Vec2 size = parts_[part].size * scale;
    // A part scaled beyond the screen, as a large joystick area can be, gets a handle no larger
    // than the HUD.
    handle.sizeDelta = {std::min(size.x, kHud.x), std::min(size.y, kHud.y)};
    if (part == selected_)
      this->size->text = fmt::format("{} {}%", kPartWords[part], static_cast<int>(std::lround(scale * 100)));
  }
}

// Prepares a complete place from the part's current centre and scale, but stores nothing yet: a
// tap without a drag leaves the settings as they were.
void Options::grab(int32_t part) {
  if (part < 0 || part >= kLayoutParts) throwMissing(fmt::format("layout part {}", part));
  grabbed_ = selected_ = part;
  landed_ = false;
  const LayoutPlace& place = engine().controls().layout[static_cast<std::size_t>(part)];
  grabbedPlace_ = {true, centreOf(part), place.moved ? place.scale : 1.0f};
  showHandles();
}

void Options::drag(int32_t at) {
  if (grabbed_ < 0) return;  // a move with nothing grabbed (the finger landed elsewhere)
  ControlSettings& c = engine().controls();
  // Integer division and remainder split the packed position: 250007500 gives 2500 and 7500, so
  // (0.25, 0.75). The largest value, 1000010000, still fits in 32 bits.
  Vec2 p{static_cast<float>(at / 100000) / 10000.0f, static_cast<float>(at % 100000) / 10000.0f};
  if (c.leftHanded && grabbed_ != kLayoutPause) p.x = 1 - p.x;  // the right-handed layout's place of the finger
  // The first position only sets the reference point, so the part does not jump to centre itself
  // under the finger.
  if (!landed_) {
    landed_ = true;
    landedAt_ = p;
    return;
  }
  LayoutPlace place = grabbedPlace_;
  // Measured from the landing point, not from the last move, so rounding does not build up:
  // landing at 0.80 and moving to 0.70 takes a centre from 0.85 to 0.75. The clamp below keeps the
  // middle on the screen.
  Vec2 moved = grabbedPlace_.centre + (p - landedAt_);
  place.centre = {std::round(std::clamp(moved.x, 0.0f, 1.0f) * 1000) / 1000,
                  std::round(std::clamp(moved.y, 0.0f, 1.0f) * 1000) / 1000};
  c.layout[static_cast<std::size_t>(grabbed_)] = place;
  showHandles();
}

// The joystick is an area and not a button to hit, so the thumb's width does not limit it.
float Options::smallestOf(int part) const {
  return part == kLayoutJoystick ? kMinLayoutScale : smallestScale(parts_[part].size);
}

void Options::resize(int direction) {
  LayoutPlace& place = engine().controls().layout[static_cast<std::size_t>(selected_)];
  float was = place.moved ? place.scale : 1.0f;
  // Rounding returns to whole tenths after a limit: with a floor of 0.68, shrinking from 0.7 gives
  // 0.6 and is held at 0.68, and growing again gives 0.78, rounded to 0.8.
  float next = std::round((was + 0.1f * static_cast<float>(direction)) * 10) / 10;
  // Resizing marks the part as moved, so its present centre is stored with the scale; otherwise
  // the layout would ignore the new size.
  place = {true, centreOf(selected_), std::clamp(next, smallestOf(selected_), kMaxLayoutScale)};
  showHandles();
}

}  // namespace bs
