#include "platform/render/camera.h"

#include <cmath>

#include "platform/scene/scene.h"

namespace bs {

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
  float halfWidth = halfHeight * aspect;
  // The point on the plane one unit ahead, in the camera's own axes (x right, y up, z forward).
  Vec3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, 1.0f};
  Quat rotation = transform().rotation();
  Vec3 direction = normalized(rotation * local);
  return {transform().position() + rotation * (local * nearClipPlane), direction};
}

float& drawnAspect() {
  static float aspect = 0.0f;
  return aspect;
}

Camera* Camera::main(const Scene& scene) {
  return scene.firstComponent<Camera>([](Camera& c) { return c.enabled() && c.gameObject().activeInHierarchy(); });
}

}  // namespace bs
