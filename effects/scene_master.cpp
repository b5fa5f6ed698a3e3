/*
 * Controller hits pass a tag check before the JumpScene lookup; no hit is remembered, so repeated
 * contact calls ChangeScene again.
 */
#include "effects/scene_master.h"

#include "flow/jump_scene.h"
#include "platform/scene/events.h"

namespace bs {

void SceneMaster::onControllerColliderHit(const ControllerHit& hit) {
  if (!hit.gameObject->compareTag("SceneChanger")) return;
  log("SceneChanger_Detected");
  if (Ref<JumpScene> jump = hit.gameObject->get<JumpScene>()) jump->ChangeScene();  // without one: only the line
}

}  // namespace bs
