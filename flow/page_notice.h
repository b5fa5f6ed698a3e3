#pragma once
// A notice on screen when a web page the player asked for could not be opened (its address refused, or nothing on
// the device able to open it), or was not opened because a replay is playing, so that a button that seems to do
// nothing says why. It counts the seconds it shows
// on the wall clock: on the pause screen game time stands still, and the notice must go all the same.
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class PageNotice : public Component {
 public:
  Ref<GameObject> panel;  // shown with the notice
  Ref<Text> message;      // what went wrong

  static constexpr float kShownSeconds = 4.0f;

  void start() override;
  void update() override;

  static void describe(TypeBuilder<PageNotice>& t) {
    t.field("panel", &PageNotice::panel).field("message", &PageNotice::message);
    t.method("hide", &PageNotice::hide);
  }

 private:
  void hide() {
    panel->setActive(false);
    shownFor_ = -1;
  }
  int seen_ = 0;  // the opener's notices already told, or from before this screen
  float shownFor_ = -1;  // seconds the notice has been up, -1 while hidden
};

}  // namespace bs
