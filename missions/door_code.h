#pragma once
// The coded door before some goals. Walking into the door zone freezes play and shows the code panel; the panel's
// buttons walk it through four stages and open the door, or end the run. The buttons work at time scale 0, which
// is the only state in which the panel is shown. The zone asks once: walking back through an opened door, whose
// panel went with the lock, must not freeze play again behind a panel nobody can see. The panel is drawn over every
// other screen of the mission, so that nothing under it (the pause button) acts while it is up.
#include "platform/anim/animation.h"
#include "platform/physics/scene/colliders.h"

namespace bs {

class FinishDoor : public Component {
 public:
  Ref<GameObject> code;  // the code panel

  void onTriggerEnter(Collider& other) override;

  static void describe(TypeBuilder<FinishDoor>& t) { t.field("code", &FinishDoor::code); }

 private:
  bool asked_ = false;
};

// The panel's progress is nothing but which stage objects are showing; the handlers test nothing, the buttons the
// content shows on each stage keep the order.
class Code : public Component {
 public:
  Ref<GameObject> final;  // shown when the code is solved
  Ref<GameObject> codei;  // hidden when the code is solved
  Ref<Animator> door;     // disabled until solved; enabling it plays the door's animation
  Ref<GameObject> one, two, three, four;  // the stages; the content shows `one` first

  void w();
  void a();
  void r();
  // Solved: the door opens, then play resumes.
  void s();
  void over();

  static void describe(TypeBuilder<Code>& t) {
    t.field("final", &Code::final)
        .field("codei", &Code::codei)
        .field("door", &Code::door)
        .field("one", &Code::one)
        .field("two", &Code::two)
        .field("three", &Code::three)
        .field("four", &Code::four);
    t.method("w", &Code::w).method("a", &Code::a).method("r", &Code::r).method("s", &Code::s);
    t.method("over", &Code::over);
  }
};

}  // namespace bs
