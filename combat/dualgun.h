#pragma once
// The SMG model's animation companion: idle from the start, a one-shot firing clip on each press it is bound to.
#include "platform/scene/game_object.h"

namespace bs {

class dualgun : public Component {
 public:
  Ref<GameObject> fire;  // its Animation has "SMG_idle" and "SMG_fire1shot"

  void start() override;
  void firing();

  static void describe(TypeBuilder<dualgun>& t) {
    t.field("fire", &dualgun::fire);
    t.method("firing", &dualgun::firing);
  }
};

}  // namespace bs
