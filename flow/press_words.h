#pragma once
// A label that tells the player how to press on this device, as the completion screen's "TAP TO WATCH" and "CLICK
// TO WATCH" do: `touch` on a touch screen (the phone build), `click` where a mouse and keys play (the desktop).
// Words that say tap in a window, or click on a phone, send the player looking for what is not there.
#include <string>

#include "platform/scene/game_object.h"

namespace bs {

class PressWords : public Component {
 public:
  std::string touch;  // "TAP TO SKIP"
  std::string click;  // "CLICK OR PRESS SPACE TO SKIP"

  // On waking, so that the label never shows the other device's words for a frame.
  void awake() override;

  static void describe(TypeBuilder<PressWords>& t) {
    t.field("touch", &PressWords::touch).field("click", &PressWords::click);
  }
};

}  // namespace bs
