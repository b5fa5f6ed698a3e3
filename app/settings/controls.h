#pragma once
// How the player likes to hold the game (platform/input/controls.h): look speed, inverted look, the left-handed
// layout, the pad's dead zone, the menu's music, the volumes and the picture's quality. They live in a small text
// file of the program's own, apart from the game's integer store, so that a player can find and edit it (in the
// browser the same text is a record of the page's database, app/web/page_controls.h):
//
//   # a comment
//   look_sensitivity = 1.5
//
// A line the game cannot take (an unknown key, a value that does not parse or is out of range, a line without
// `=`) costs one log line naming the file and the line; that entry keeps its default and every other line counts.
// A file that cannot be read or written never stops the game: it plays with what it has.
#include <string>
#include <string_view>

#include "platform/input/controls.h"

namespace bs {

// Reads the text of the file `name` (the name only goes into the log lines). Portable: the phone build uses these
// two as well (app/settings/controls_text.cpp); the file functions below are the desktop's.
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
