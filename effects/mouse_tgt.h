#pragma once
// Faces the point 16 units out along the main camera's ray through the pointer, so a weapon follows where the
// player aims.
#include "platform/scene/game_object.h"

namespace bs {

class MouseTgt : public Component {
 public:
  void update() override;
};

}  // namespace bs
