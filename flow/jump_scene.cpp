/*
 * Loads the scene numbered scene_index, writing that index to the log first.
 */
#include "flow/jump_scene.h"

#include <string>

namespace bs {

void JumpScene::ChangeScene() {
  log("SceneChange:" + std::to_string(scene_index));
  loadScene(scene_index);
}

}  // namespace bs
