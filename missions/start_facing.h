#pragma once
// Which way the player's body faces when a mission starts: its yaw is the mission's content (the level generator
// turns it towards the first doorway), set once when the mission group is first active, beside the placement.
#include "platform/scene/game_object.h"

namespace bs {

class StartFacing : public Component {
 public:
  Ref<GameObject> Fps;  // the player's first-person body; the body yaws, its head pitches
  float yaw = 0;        // degrees about the vertical, 0 facing +z, 90 facing +x

  void start() override;

  static void describe(TypeBuilder<StartFacing>& t) { t.field("Fps", &StartFacing::Fps).field("yaw", &StartFacing::yaw); }
};

}  // namespace bs
