#pragma once
// A generic jump to another scene by build index, bound to a button, an animation event or a "SceneChanger"
// object that the player runs into.
#include "platform/scene/game_object.h"

namespace bs {

class JumpScene : public Component {
 public:
  int32_t scene_index = 0;  // a build index of the app's scene list

  // Logs "SceneChange:" and the index, then loads that scene; an index outside the build list loads nothing.
  void ChangeScene();

  static void describe(TypeBuilder<JumpScene>& t) {
    t.field("scene_index", &JumpScene::scene_index);
    t.method("ChangeScene", &JumpScene::ChangeScene);
  }
};

}  // namespace bs
