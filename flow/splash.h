#pragma once
// The splash screen at launch: the main menu follows after a fixed 3.2 s, with no way to skip it.
#include "platform/scene/game_object.h"

namespace bs {

class splash : public Component {
 public:
  static constexpr float kSeconds = 3.2f;
  void start() override { invoke("menu", kSeconds); }

  static void describe(TypeBuilder<splash>& t) { t.method("menu", &splash::menu); }

 private:
  void menu() { loadScene("MainMenu"); }
};

}  // namespace bs
