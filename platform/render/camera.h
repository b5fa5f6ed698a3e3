#pragma once
// The eye the 3D scene is drawn from: a perspective camera on a scene object, looking along the object's forward.
// The main camera is the first enabled one on an active object; a scene without one shows only its sky and UI.
#include "platform/scene/game_object.h"

namespace bs {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.42f, 0.62f, 0.86f, 1.0f};  // the sky
  // Width over height of the picture; the renderer sets it to the window's every frame.
  float aspect = 16.0f / 9.0f;

  // The ray from the near plane through a point of the picture: x 0 at the left edge to 1 at the right,
  // y 0 at the bottom to 1 at the top.
  Ray viewportPointToRay(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 normalised) const { return viewportPointToRay(normalised); }

  // The first enabled camera on an active object of `scene`, or nullptr.
  static Camera* main(const Scene& scene);

  static void describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
  }
};

// Width over height of the picture the renderer drew last; 0 until it draws one (headless). A replay keeps it with
// each frame's input, since an aim through the pointer depends on it.
float& drawnAspect();

}  // namespace bs
