#include "app/web/page_gamepad.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/window/gamepad.h"
#include "platform/log/log.h"

namespace bs::web {

void PageGamepads::poll() {
  std::set<int> present;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
      EmscriptenGamepadEvent g;
      if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
      // A pad the browser cannot lay out as the standard one has its parts in an order only its maker knows.
      if (std::strcmp(g.mapping, "standard") != 0) {
        if (unmappable_.insert(i).second)
          log().write(std::string("gamepad: ") + g.id + " has no standard layout in this browser and is not used");
        continue;
      }
      present.insert(i);
      if (!pads_.plugged(i)) pads_.plug(i, g.id);
      int axes = std::min(g.numAxes, 64), buttons = std::min(g.numButtons, 64);  // as far as the reading holds
      bool held[64];
      for (int b = 0; b < buttons; ++b) held[b] = g.digitalButton[b];
      pads_.read(i, standardPad(g.axis, axes, g.analogButton, held, buttons));
    }
  }
  for (int i : plugged_)
    if (!present.count(i)) pads_.unplug(i);
  plugged_ = present;
}

}  // namespace bs::web
