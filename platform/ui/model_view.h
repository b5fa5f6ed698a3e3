#pragma once
// A UI element that shows the 3D shapes under its object (a gun's model on its garage page), drawn in its own
// rectangle, framed to fit whatever the model's size, lit from over the viewer's shoulder and turning slowly
// about its upright axis. The shapes are the same ones the game draws in the world; only the eye differs.
#include "platform/scene/game_object.h"

namespace bs {

class ModelView : public Component {
 public:
  float yaw = 90.0f;     // degrees round the model's upright axis it is seen from at first: 90 side on
  float spin = 20.0f;    // degrees a second it turns by (game time), 0 to stand posed
  float pitch = 15.0f;   // degrees the eye looks down onto it
  float fieldOfView = 30.0f;  // vertical, degrees

  static void describe(TypeBuilder<ModelView>& t) {
    t.field("yaw", &ModelView::yaw)
        .field("spin", &ModelView::spin)
        .field("pitch", &ModelView::pitch)
        .field("fieldOfView", &ModelView::fieldOfView);
  }
};

}  // namespace bs
