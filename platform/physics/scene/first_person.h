#pragma once
// The player's first-person body: turns with the look input, walks with the move input through its character
// controller, and falls under gravity. The game itself only places the body and reacts to what it touches.
#include "platform/physics/scene/colliders.h"

namespace bs {

class FirstPersonBody : public Component {
 public:
  float walkSpeed = 6.0f;     // units per second at full deflection
  float gravity = 20.0f;      // units per second squared while off the ground
  float maxPitch = 80.0f;     // degrees up or down the head may turn
  Ref<GameObject> head;       // the camera's object, pitched up and down; the body itself only yaws

  void update() override;
  float pitch() const { return pitch_; }
  static void describe(TypeBuilder<FirstPersonBody>& t);

 private:
  float pitch_ = 0.0f;
  float fallSpeed_ = 0.0f;
};

}  // namespace bs
