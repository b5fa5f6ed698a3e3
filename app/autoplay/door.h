#pragma once
// Reading a coded door's panel the way a player does: the code is written on the panel ("CODE: W A R S"), the
// stage showing tells how many letters are in, and the next key is the button labelled with the next letter.
#include <string>

#include "platform/ui/ui.h"

namespace bs::autoplay {

// The letters of the code written on the panel under `panel`, spaces dropped; empty when none is written.
std::string codeOnPanel(const GameObject& panel);
// The key to press next on the code panel showing in `scene`, or nullptr when no panel shows.
Button* nextDoorKey(const Scene& scene);

}  // namespace bs::autoplay
