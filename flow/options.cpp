/*
 * Drives the options panel from a table with one entry per row, each holding a function that
 * changes the engine's control settings and one that turns the value into text. change() runs a
 * row's step and then show() rewrites every row. No value is kept here, so the text follows the
 * engine's settings.
 */
#include "flow/options.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/scene/error.h"

namespace bs {

namespace {

// Rounds to the nearest whole number, since a cast alone would cut 69.99 down to 69%.
std::string percent(float volume) { return fmt::format("{}%", static_cast<int>(std::lround(volume * 100))); }
const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// Each row of the panel: how a step changes its value and how the value reads.
struct OptionRow {
  void (*step)(ControlSettings& c, int direction);
  std::string (*shown)(const ControlSettings& c);
};

// Entries must follow the order of Options::Row. A row added to the enum without one here still
// compiles, but leaves null function pointers that show() would call.
constexpr OptionRow kOptionRows[Options::kRows] = {
    {[](ControlSettings& c, int d) { c.lookSensitivity = steppedLookSensitivity(c.lookSensitivity, d); },
     [](const ControlSettings& c) { return fmt::format("{:.2f}", c.lookSensitivity); }},
    {[](ControlSettings& c, int) { c.invertLook = !c.invertLook; },
     [](const ControlSettings& c) { return std::string(onOff(c.invertLook)); }},
    {[](ControlSettings& c, int) { c.leftHanded = !c.leftHanded; },
     [](const ControlSettings& c) { return std::string(onOff(c.leftHanded)); }},
    {[](ControlSettings& c, int d) { c.soundVolume = steppedVolume(c.soundVolume, d); },
     [](const ControlSettings& c) { return percent(c.soundVolume); }},
    {[](ControlSettings& c, int d) { c.musicVolume = steppedVolume(c.musicVolume, d); },
     [](const ControlSettings& c) { return percent(c.musicVolume); }},
    {[](ControlSettings& c, int) { c.graphics = c.graphics == Graphics::High ? Graphics::Low : Graphics::High; },
     [](const ControlSettings& c) { return std::string(c.graphics == Graphics::High ? "HIGH: SHADOWS" : "LOW: NO SHADOWS"); }},
};

}  // namespace

void Options::open() {
  show();
  panel->setActive(true);
}

void Options::change(int32_t row, int direction) {
  // The row is a button's argument set outside this code, so it is checked before it indexes the
  // table: 0 to 5 pass.
  if (row < 0 || row >= kRows) throwMissing(fmt::format("option row {} (there are {})", row, static_cast<int>(kRows)));
  kOptionRows[row].step(engine().controls(), direction);
  show();
}

void Options::show() {
  for (int row = 0; row < kRows; ++row) values[row]->text = kOptionRows[row].shown(engine().controls());
}

}  // namespace bs
