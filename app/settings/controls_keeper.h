#pragma once
// Keeps the player's controls where they live: hands the ones read at the start to the engine, and after each frame
// in which the game changed any (the options panel, the menu's music buttons, the window's keys) gives the new ones
// to `save` (the desktop's file, the page's database) once.
#include <functional>
#include <utility>

#include "platform/engine.h"
#include "platform/input/controls.h"

namespace bs {

class ControlsKeeper {
 public:
  using Save = std::function<void(const ControlSettings&)>;

  ControlsKeeper(Engine& engine, const ControlSettings& read, Save save)
      : engine_(engine), saved_(read), save_(std::move(save)) {
    engine_.controls() = read;
  }

  // After a frame: saves what changed. True when it did.
  bool keep() {
    if (engine_.controls() == saved_) return false;
    saved_ = engine_.controls();
    save_(saved_);
    return true;
  }

 private:
  Engine& engine_;
  ControlSettings saved_;
  Save save_;
};

}  // namespace bs
