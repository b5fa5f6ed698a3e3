#pragma once
// Reading a coded door's panel the way a player does: the code is written on the panel ("CODE: W A R S"), the
// stage showing tells how many letters are in, and the next key is the button labelled with the next letter.
#include <string>
#include <vector>

#include "missions/door_code.h"
#include "platform/ui/ui.h"

namespace bs::autoplay {

// The letters of the code written on the panel under `panel`, spaces dropped; empty when none is written.
std::string codeOnPanel(const GameObject& panel);
// The code panels of the coded doors under `group`.
std::vector<Ref<Code>> codePanelsIn(const GameObject& group);
// The key to press next on whichever of `panels` is showing, or nullptr when none shows.
Button* nextDoorKey(const std::vector<Ref<Code>>& panels);

}  // namespace bs::autoplay
