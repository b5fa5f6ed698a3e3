#pragma once
// The main menu's view of a place: a camera that circles a point of the place slowly, at eye height, looking at it.
#include "platform/scene/game_object.h"

namespace bs {

class MenuOrbit : public Component {
 public:
  Ref<GameObject> centre;         // the point circled and looked at
  float radius = 7.0f;            // metres from it
  float height = 1.2f;            // metres above it
  float degreesPerSecond = 3.0f;  // a turn in two minutes: the place drifts by behind the buttons
  float angle = 0.0f;             // degrees about the vertical, from the centre's +z; where the view starts

  void start() override { place(); }
  void update() override;

  static void describe(TypeBuilder<MenuOrbit>& t) {
    t.field("centre", &MenuOrbit::centre)
        .field("radius", &MenuOrbit::radius)
        .field("height", &MenuOrbit::height)
        .field("degreesPerSecond", &MenuOrbit::degreesPerSecond)
        .field("angle", &MenuOrbit::angle);
  }

 private:
  void place();
};

}  // namespace bs
