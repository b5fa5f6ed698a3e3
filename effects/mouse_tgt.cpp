/*
 * Turns the object parallel to the pointer's ray every frame, since the target is measured from
 * the object's own position.
 */
#include "effects/mouse_tgt.h"

#include "platform/render/camera.h"
#include "platform/render/pointer.h"

namespace bs {

void MouseTgt::update() {
  Ray ray = Ref<Camera>(Camera::main(scene()))->screenPointToRay(pointerPosition());
  transform().lookAt(transform().position() + 16 * normalized(ray.direction), Vec3::up());
}

}  // namespace bs
