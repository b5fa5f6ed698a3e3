#pragma once
// The player's controls in the browser: the same text as the desktop's controls file, kept as one record of the
// page's database (app/web/page/controls.js), read before the game starts and written whole after each change.
// A record that is not the controls' text, or a line of it that does not read, is named in the game's log and
// costs that entry (or all of them) its default; the game's store is a database of its own and loses nothing.
#include "platform/input/controls.h"

namespace bs::web {

// What the page read before the start, the log told of anything wrong with it.
ControlSettings readPageControls();
// Hands the controls' whole text to the page's database.
void writePageControls(const ControlSettings& controls);

}  // namespace bs::web
