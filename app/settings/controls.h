#pragma once
// How the player likes to hold the game: look speed, inverted look, the left-handed layout and the pad's dead zone.
// They live in a small text file of the program's own, apart from the game's integer store, so that a player can
// find and edit it:
//
//   # a comment
//   look_sensitivity = 1.5
//
// A line the game cannot take (an unknown key, a value that does not parse or is out of range, a line without
// `=`) costs one log line naming the file and the line; that entry keeps its default and every other line counts.
// A file that cannot be read or written never stops the game: it plays with what it has.
#include <string>
#include <string_view>

namespace bs {

struct ControlSettings {
  float lookSensitivity = 1.0f;  // look_sensitivity: how fast the mouse, a finger's drag and the right stick turn
  bool invertLook = false;       // invert_look: up on the mouse, finger or stick looks down
  bool leftHanded = false;       // left_handed: walk on the right half, look on the left, the HUD mirrored
  float stickDeadZone = 0.2f;    // stick_dead_zone: how far a pad's stick must lean before it counts
  bool music = true;             // music: the menu's background music, as its buttons last left it

  friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

inline constexpr float kMinLookSensitivity = 0.1f, kMaxLookSensitivity = 10.0f;
inline constexpr float kMaxStickDeadZone = 0.9f;

// Reads the text of the file `name` (the name only goes into the log lines).
ControlSettings parseControls(std::string_view text, std::string_view name);
// The whole file for `settings`, every key with a comment above it.
std::string formatControls(const ControlSettings& settings);

// $XDG_CONFIG_HOME/beamstrike/controls.conf, or ~/.config/beamstrike/controls.conf.
std::string defaultControlsPath();

// Reads the file; a missing one is written with the defaults so that the player finds it.
ControlSettings loadControls(const std::string& path);
// Replaces the file as a whole (a new file synced, then renamed over the old), so a crash leaves the old or the new
// one, never half of either. False (with a log line) when it cannot.
bool saveControls(const std::string& path, const ControlSettings& settings);

}  // namespace bs
