/*
 * Turns the text of a controls file into settings and settings back into text, both driven by one
 * table of keys. Reading cuts the text into lines, strips comments and blanks, looks the key up in
 * the table and hands the value to the parser for that row's kind of field. Writing walks the same
 * table in order and prints each field in a form the parsers take back. A parser assigns its
 * result only after the value has passed its checks, so a refused line leaves the setting as it
 * was. The table is constant and the settings are local to a call, so no call leaves state here
 * for the next.
 */
#include "app/settings/controls.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/log/log.h"

namespace bs {

namespace {

// Each key once: its field, its comment in the file, and for numbers the range it takes. Exactly one of number,
// flag, graphics and layout part is set.
struct Entry {
  // Matched exactly, capitals included: `Music` is an unknown key, although the words of a value
  // may be in any case.
  const char* key;
  // Only its first line gets a `# ` from formatControls, so a comment of several lines must carry
  // its own `# ` after each line break, or the next line would be read as a setting.
  const char* comment;
  float ControlSettings::*number = nullptr;
  bool ControlSettings::*flag = nullptr;
  // Both ends are accepted. Used for `number` rows only; a layout part has its limits in
  // parsePlace.
  float min = 0, max = 0;
  Graphics ControlSettings::*graphics = nullptr;
  // -1 stands for none, because a part is an index into the settings' layout, where 0 is taken.
  int part = -1;  // a LayoutPart
};

constexpr const char* kLayoutComment =
    "Where the layout editor (OPTIONS, LAYOUT) put it: default, or its middle across and down the screen (0 to 1\n"
    "# each) and its size against the usual one (0.7 to 2), as in 0.8 0.7 1.2.";

// The words of graphics_quality, by the value they stand for.
constexpr const char* kGraphicsWords[] = {"low", "high"};

// The order here is the order in the written file. A new row of an existing kind needs no other
// change here: reading, writing and the check for repeated keys all go by this table.
constexpr Entry kEntries[] = {
    {"look_sensitivity",
     "How fast the view turns with the mouse, a finger's drag and a pad's right stick: 1 is normal, 0.1 to 10.",
     &ControlSettings::lookSensitivity, nullptr, kMinLookSensitivity, kMaxLookSensitivity},
    {"invert_look", "true: pushing up (mouse, finger or right stick) looks down.", nullptr, &ControlSettings::invertLook},
    {"left_handed",
     "true: the walking joystick on the right half of the screen, the look drag on the left, and the buttons of the\n"
     "# mission's screen mirrored left to right.",
     nullptr, &ControlSettings::leftHanded},
    {"stick_dead_zone", "How far a pad's stick must lean before it counts: 0 to 0.9 of the way.",
     &ControlSettings::stickDeadZone, nullptr, 0.0f, kMaxStickDeadZone},
    {"music", "false: no background music in the menu (its MUSIC buttons change this).", nullptr,
     &ControlSettings::music},
    {"sound_volume", "How loud shots, footfalls, the wind and the buttons are: 0 (silent) to 1 (full).",
     &ControlSettings::soundVolume, nullptr, 0.0f, 1.0f},
    {"music_volume", "How loud the menus' and the missions' music is: 0 (silent) to 1 (full).",
     &ControlSettings::musicVolume, nullptr, 0.0f, 1.0f},
    {"graphics_quality", "high: the sun casts shadows; low: no shadows, for a slow device.", nullptr, nullptr, 0, 0,
     &ControlSettings::graphics},
    {"aim_assist", "true: a finger's drag or a pad's stick turns slower over a soldier and follows it a little.",
     nullptr, &ControlSettings::aimAssist},
    {"fire_on_target", "true: the gun fires by itself, at its own pace, while the aim rests on a soldier.", nullptr,
     &ControlSettings::fireOnTarget},
    {"haptics", "true: the phone buzzes (a pad rumbles) when the player is hit, and differently on a kill.", nullptr,
     &ControlSettings::haptics},
    {"gyro_aim", "true: on a phone, turning and tilting the phone turns the view.", nullptr, &ControlSettings::gyroAim},
    {"gyro_sensitivity", "Degrees the view turns for a degree the phone turns: 0.1 to 10.",
     &ControlSettings::gyroSensitivity, nullptr, kMinGyroSensitivity, kMaxGyroSensitivity},
    {"gyro_invert", "true: tilting the phone's top towards you looks down.", nullptr, &ControlSettings::gyroInvert},
    {"hud_scale", "The size of the mission's time, score, kills and health: 0.75 to 1.5.", &ControlSettings::hudScale,
     nullptr, kMinHudScale, kMaxHudScale},
    {"layout_joystick", kLayoutComment, nullptr, nullptr, 0, 0, nullptr, kLayoutJoystick},
    {"layout_fire", kLayoutComment, nullptr, nullptr, 0, 0, nullptr, kLayoutFire},
    {"layout_ultra", kLayoutComment, nullptr, nullptr, 0, 0, nullptr, kLayoutUltra},
    {"layout_pause", kLayoutComment, nullptr, nullptr, 0, 0, nullptr, kLayoutPause},
};

// A line break is not among the blanks, since parseControls has already split on it; the `\r`
// takes care of files with Windows line ends.
std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r\f\v";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Quoted for a log line, and cut short: a line of a broken file can be anything.
std::string quoted(std::string_view s) {
  constexpr std::size_t kLongest = 40;
  return s.size() <= kLongest ? fmt::format("\"{}\"", s) : fmt::format("\"{}...\"", s.substr(0, kLongest));
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
  // outside ASCII can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool parseFlag(std::string_view value, bool& out) {
  std::string v = lower(value);
  if (v == "true" || v == "yes" || v == "on" || v == "1") return out = true, true;
  // The comma's right side is the result: true says that the word was understood, while `out` gets
  // false.
  if (v == "false" || v == "no" || v == "off" || v == "0") return out = false, true;
  return false;
}

bool parseNumber(std::string_view value, float min, float max, float& out) {
  // strtof needs a terminating zero, which a view into the middle of the text does not have.
  std::string v(value);
  if (v.empty()) return false;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an older error would otherwise
  // refuse a good number.
  errno = 0;
  float f = std::strtof(v.c_str(), &end);
  // The end check refuses trailing characters, as in `1.5x`. isfinite is needed for `nan`, which
  // would pass both range comparisons because each is false for it.
  if (errno != 0 || end != v.c_str() + v.size() || !std::isfinite(f) || f < min || f > max) return false;
  out = f;
  return true;
}

bool parseGraphics(std::string_view value, Graphics& out) {
  std::string v = lower(value);
  // The word's position becomes the enum's value, and shown() indexes the same array by that
  // value, so words and enum must stay in the same order.
  for (std::size_t i = 0; i < std::size(kGraphicsWords); ++i)
    if (v == kGraphicsWords[i]) return out = static_cast<Graphics>(i), true;
  return false;
}

// "default", or three numbers: the middle across and down, and the size.
bool parsePlace(std::string_view value, LayoutPlace& out) {
  if (lower(value) == "default") return out = {}, true;
  // Filled apart from `out`, so that a bad third number does not leave half a new place behind.
  LayoutPlace place{true};
  float* into[] = {&place.centre.x, &place.centre.y, &place.scale};
  const float mins[] = {0, 0, kMinLayoutScale}, maxes[] = {1, 1, kMaxLayoutScale};
  for (int i = 0; i < 3; ++i) {
    value = trim(value);
    // For `0.8 0.7 1.2` the first pass parses `0.8` and leaves ` 0.7 1.2`, whose leading blank the
    // next pass trims. With only two numbers the third pass gets an empty piece, which parseNumber
    // refuses.
    std::size_t end = value.find_first_of(" \t");
    if (!parseNumber(value.substr(0, end), mins[i], maxes[i], *into[i])) return false;
    value = end == std::string_view::npos ? std::string_view{} : value.substr(end);
  }
  // A fourth number, or anything else left over, refuses the whole value.
  if (!trim(value).empty()) return false;
  out = place;
  return true;
}

std::string shown(const Entry& e, const ControlSettings& s) {
  if (e.part >= 0) {
    const LayoutPlace& p = s.layout[static_cast<std::size_t>(e.part)];
    return p.moved ? fmt::format("{} {} {}", p.centre.x, p.centre.y, p.scale) : "default";
  }
  // fmt prints the shortest digits that read back as the same float, so a value within its range
  // survives writing and reading unchanged.
  if (e.number) return fmt::format("{}", s.*e.number);
  if (e.graphics) return kGraphicsWords[static_cast<std::size_t>(s.*e.graphics)];
  // The flag is the untested last case, here and in take(): a row with none of the four set would
  // go through a null member pointer.
  return s.*e.flag ? "true" : "false";
}

const Entry* find(std::string_view key) {
  for (const Entry& e : kEntries)
    if (key == e.key) return &e;
  return nullptr;
}

// Takes `value` for `entry`; on a bad value, the reason for the log.
bool take(const Entry& entry, std::string_view value, ControlSettings& s, std::string* why) {
  if (entry.part >= 0) {
    if (parsePlace(value, s.layout[static_cast<std::size_t>(entry.part)])) return true;
    *why = fmt::format("must be default or three numbers (across and down 0 to 1, size {} to {})", kMinLayoutScale,
                       kMaxLayoutScale);
  } else if (entry.number) {
    if (parseNumber(value, entry.min, entry.max, s.*entry.number)) return true;
    *why = fmt::format("must be a number from {} to {}", entry.min, entry.max);
  } else if (entry.graphics) {
    if (parseGraphics(value, s.*entry.graphics)) return true;
    *why = "must be low or high";
  } else {
    if (parseFlag(value, s.*entry.flag)) return true;
    *why = "must be true or false";
  }
  return false;
}

}  // namespace

ControlSettings parseControls(std::string_view text, std::string_view name) {
  ControlSettings s;
  bool seen[std::size(kEntries)] = {};
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so that the number in the log is the one an editor shows.
    ++number;
    // The comment goes before `=` is looked for, so `music = no # quiet` reads as `music = no`,
    // and `# music = no` is skipped as empty.
    std::string_view line = trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    std::size_t equals = line.find('=');
    std::string_view key = trim(line.substr(0, equals));
    if (equals == std::string_view::npos || key.empty()) {
      log().write(fmt::format("{}:{}: {} is not a setting (expected key = value); ignored", name, number, quoted(line)));
      continue;
    }
    const Entry* entry = find(key);
    if (!entry) {
      log().write(fmt::format("{}:{}: unknown key {}; ignored", name, number, quoted(key)));
      continue;
    }
    std::string_view value = trim(line.substr(equals + 1));
    std::string why;
    if (!take(*entry, value, s, &why)) {
      // What is kept is the default or an earlier good line's value: after `music = no`, a line
      // `music = maybe` keeps false.
      log().write(fmt::format("{}:{}: {} {}, not {}; keeping {}", name, number, entry->key, why, quoted(value),
                              shown(*entry, s)));
      continue;
    }
    // `entry` points into kEntries, so the difference is its row. Refused lines never get here, so
    // a good line after a bad one is not reported as a repeat.
    bool& again = seen[entry - kEntries];
    if (again) log().write(fmt::format("{}:{}: {} is given again; this line counts", name, number, entry->key));
    again = true;
  }
  return s;
}

std::string formatControls(const ControlSettings& settings) {
  std::string out =
      "# beamstrike controls: one `key = value` a line; a # starts a comment. The game reads this file when it\n"
      "# starts and writes it again when the controls are changed in the game: on the pause screen's OPTIONS panel,\n"
      "# with the menu's MUSIC buttons, or with keys in a menu or on the pause screen ([ and ] turn the look\n"
      "# sensitivity down and up, I inverts the look and L swaps hands). Delete it for the defaults.\n";
  for (const Entry& e : kEntries) out += fmt::format("\n# {}\n{} = {}\n", e.comment, e.key, shown(e, settings));
  return out;
}

}  // namespace bs
