#pragma once
// The pause screen's options panel: look speed, inverted look, the left-handed layout, the sound and music volumes
// and the picture's quality, one row each with the value it has now. A change takes effect at once (the input, the
// mixer and the renderer read the engine's controls every frame) and the program keeps it where the player left it
// (app/settings/controls_keeper.h). The panel's buttons keep working at time scale 0, as the pause screen's do.
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Options : public Component {
 public:
  Ref<GameObject> panel;     // the options panel, over the pause screen
  Array<Ref<Text>> values;   // what each row shows, in the order of Row

  enum Row : int32_t { LookSpeed, InvertLook, LeftHanded, SoundVolume, MusicVolume, GraphicsQuality, kRows };

  void start() override { show(); }
  // While the panel is up, a change made elsewhere (a key on the desktop) shows too.
  void update() override {
    if (panel->activeSelf()) show();
  }
  // Shows the panel with the values as they are now.
  void open();
  void close() { panel->setActive(false); }
  // A row's value a step down or up (a switch flips either way); the row is the button's argument.
  void lower(int32_t row) { change(row, -1); }
  void raise(int32_t row) { change(row, +1); }

  static void describe(TypeBuilder<Options>& t) {
    t.field("panel", &Options::panel).field("values", &Options::values);
    t.method("open", &Options::open).method("close", &Options::close);
    t.method("lower", &Options::lower).method("raise", &Options::raise);
  }

 private:
  void change(int32_t row, int direction);
  void show();
};

}  // namespace bs
