#pragma once
// Keying in a coded door's code the way a player does: the code is painted on a sign on a wall on the way in (each
// letter of the sign an object named "Letter X"), read when the sign comes into view; on the panel, the stage
// showing tells how many letters are in, and the next key is the button labelled with the next letter.
#include <string>
#include <vector>

#include "missions/door_code.h"
#include "platform/ui/ui.h"

namespace bs::autoplay {

// The code painted on `sign`, its letters in order.
std::string codeOnSign(const GameObject& sign);
// The code signs under `group`.
std::vector<Ref<GameObject>> codeSignsIn(const GameObject& group);
// The code panels of the coded doors under `group`.
std::vector<Ref<Code>> codePanelsIn(const GameObject& group);
// The key to press next for `code` on whichever of `panels` is showing, or nullptr when none shows (or the code is
// not known).
Button* nextDoorKey(const std::vector<Ref<Code>>& panels, const std::string& code);

}  // namespace bs::autoplay
