#pragma once
// The first mission's intro camera: it flies along the way the player will walk, from over the start to the first
// fight, looking at the squad that holds it, then hovers there until the player takes over. The path is content.
#include "platform/scene/game_object.h"

namespace bs {

class IntroFlight : public Component {
 public:
  Array<Ref<GameObject>> path;  // the points flown through, in order
  Ref<GameObject> lookAt;       // what the camera keeps in the middle of the view
  float seconds = 10;           // from the first point to the last, at an even speed

  void start() override;
  void update() override;

  static void describe(TypeBuilder<IntroFlight>& t) {
    t.field("path", &IntroFlight::path).field("lookAt", &IntroFlight::lookAt).field("seconds", &IntroFlight::seconds);
  }

 private:
  void place();  // at the point of the path that `flown_` seconds reach
  float flown_ = 0;
};

}  // namespace bs
