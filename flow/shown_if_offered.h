#pragma once
// A button that leads out of the game, shown only where that way out exists: a web page's button only when the
// app settings give its page an address, the quit button only where the program can quit (not in a browser). A
// button that would do nothing is a dead end for the player.
#include <string>

#include "platform/scene/game_object.h"

namespace bs {

class ShownIfOffered : public Component {
 public:
  // What the button needs: "socialPage", "privacyPolicy", "otherGame1" to "otherGame4", "quit", or "" for nothing
  // (a button inside the game).
  std::string needs;

  // On waking, so that a panel shown later (the pause screen) never shows the button for a frame.
  void awake() override;

  static void describe(TypeBuilder<ShownIfOffered>& t) { t.field("needs", &ShownIfOffered::needs); }
};

}  // namespace bs
