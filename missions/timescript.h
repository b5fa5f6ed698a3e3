#pragma once
// The mission countdown: counts down with the game's clock (so a pause or the door panel holds it), shows the
// remaining whole seconds and ends the run in the game-over scene when the time is up.
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class timescript : public Component {
 public:
  float timeLeft = 300.0f;  // seconds left; designers may override it per scene
  Ref<Text> text;           // the "Time Left:" label

  void update() override;
  // "Time Left:" and the seconds rounded half to even; a negative remainder that rounds to zero shows "0".
  static std::string label(float secondsLeft);

  static void describe(TypeBuilder<timescript>& t) {
    t.field("timeLeft", &timescript::timeLeft).field("text", &timescript::text);
  }
};

}  // namespace bs
