#pragma once
// A panel that buttons show and hide: the rating prompt's own button closes it, for one.
#include "platform/scene/game_object.h"

namespace bs {

class PanelSwitch : public Component {
 public:
  Ref<GameObject> panel;

  void show() { panel->setActive(true); }
  void hide() { panel->setActive(false); }

  static void describe(TypeBuilder<PanelSwitch>& t) {
    t.field("panel", &PanelSwitch::panel);
    t.method("show", &PanelSwitch::show).method("hide", &PanelSwitch::hide);
  }
};

}  // namespace bs
