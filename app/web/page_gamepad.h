#pragma once
// The page's game controllers: navigator.getGamepads() read once an animation frame through emscripten's gamepad
// API, each pad in the browser's "standard" mapping handed whole to the same Gamepad the desktop's SDL pads feed
// (app/window/gamepad.h), so a pad does the same in both. A pad shows up once a button of it is pressed (browsers
// keep pads hidden until then) and goes when it is pulled out.
#include <set>

namespace bs {
class Gamepad;
}

namespace bs::web {

class PageGamepads {
 public:
  explicit PageGamepads(Gamepad& pads) : pads_(pads) {}
  // Reads every pad the browser has now.
  void poll();

 private:
  Gamepad& pads_;
  std::set<int> plugged_;     // the browser's indices of the pads handed on
  std::set<int> unmappable_;  // pads without the standard mapping, told of once
};

}  // namespace bs::web
