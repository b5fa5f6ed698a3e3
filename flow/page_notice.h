#pragma once
// A notice on screen when a web page the player asked for could not be opened (its address refused, or nothing on
// the device able to open it), so that a button that seems to do nothing says why.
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
  void hide() { panel->setActive(false); }
  int seen_ = 0;  // the opener's problems already told, or from before this screen
};

}  // namespace bs
