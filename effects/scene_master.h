#pragma once
// On the player's body: running into an object tagged "SceneChanger" leads to another scene through that object's
// JumpScene.
#include "platform/scene/game_object.h"

namespace bs {

class SceneMaster : public Component {
 public:
  void onControllerColliderHit(const ControllerHit& hit) override;
};

}  // namespace bs
