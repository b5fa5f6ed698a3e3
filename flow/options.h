#pragma once
// The pause screen's options panel: look speed, inverted look, the left-handed layout, the sound and music volumes
// and the picture's quality, one row each with the value it has now; its TOUCH page: aim assist, fire-on-target,
// vibration, gyro aim with its speed and inversion, and the HUD's size; and the layout editor, where a finger drags
// the walking joystick's area, the fire, ultra and pause buttons to where it wants them, and - and + resize the one
// dragged last (the fire button at first), with RESET for the usual layout. A change takes effect at once (the input, the mixer and
// the renderer read the engine's controls every frame; this component lays the mission's HUD out by them) and the
// program keeps it where the player left it (app/settings/controls_keeper.h). The panel's buttons keep working at
// time scale 0, as the pause screen's do.
#include <vector>

#include "platform/input/controls.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Options : public Component {
 public:
  Ref<GameObject> panel;     // the options panel, over the pause screen
  Array<Ref<Text>> values;   // what each row shows, in the order of Row
  Ref<GameObject> touch;     // the TOUCH page
  Ref<GameObject> editor;    // the layout editor
  Array<Ref<RectTransform>> handles;  // the editor's stand-ins, in the order of LayoutPart
  Ref<Text> size;            // the editor's: the part - and + resize, and its size

  enum Row : int32_t {
    LookSpeed, InvertLook, LeftHanded, SoundVolume, MusicVolume, GraphicsQuality,
    AimAssist, FireOnTarget, Haptics, GyroAim, GyroSpeed, GyroInvert, HudScale, kRows
  };

  // The mission's HUD as the content lays it out: the parts the editor moves and the labels the HUD size scales.
  void start() override;
  // While the panel is up, a change made elsewhere (a key on the desktop) shows too; the HUD follows the controls.
  void update() override;
  // Shows the panel with the values as they are now.
  void open();
  void close();
  void openTouch();
  void closeTouch();
  void openLayout();
  void closeLayout();
  void resetLayout();
  // A row's value a step down or up (a switch flips either way); the row is the button's argument.
  void lower(int32_t row) { change(row, -1); }
  void raise(int32_t row) { change(row, +1); }
  // The editor: a finger lands on a part's stand-in (the argument is its LayoutPart), then moves; `at` is where it
  // is, in ten-thousandths of the screen across and down (x × 100000 + y). The first position after a grab is where
  // the finger landed.
  void grab(int32_t part);
  void drag(int32_t at);
  // The part grabbed last a tenth smaller or larger, within what a thumb still hits and twice the usual.
  void shrink() { resize(-1); }
  void grow() { resize(+1); }

  // The smallest size a part may take against the content's, so that it stays a thumb wide on a phone held
  // sideways (44 CSS pixels of 390 are 81 of the HUD's 720).
  static float smallestScale(Vec2 contentSize);

  static void describe(TypeBuilder<Options>& t) {
    t.field("panel", &Options::panel).field("values", &Options::values).field("touch", &Options::touch);
    t.field("editor", &Options::editor).field("handles", &Options::handles).field("size", &Options::size);
    t.method("open", &Options::open).method("close", &Options::close);
    t.method("openTouch", &Options::openTouch).method("closeTouch", &Options::closeTouch);
    t.method("openLayout", &Options::openLayout).method("closeLayout", &Options::closeLayout);
    t.method("resetLayout", &Options::resetLayout);
    t.method("lower", &Options::lower).method("raise", &Options::raise);
    t.method("grab", &Options::grab).method("drag", &Options::drag);
    t.method("shrink", &Options::shrink).method("grow", &Options::grow);
  }

 private:
  // A part of the HUD as the content left it.
  struct Placed {
    Ref<RectTransform> rect;
    Vec2 position{};
    Vec3 scale{1, 1, 1};
  };
  struct Part {
    std::vector<Placed> copies;  // the fire button of every weapon's set, say
    Vec2 centre{};               // the content's middle, a fraction of the screen from the top-left
    Vec2 size{};                 // the content's size in the HUD's units
  };
  void change(int32_t row, int direction);
  void show();
  void layOut();  // the HUD by the controls
  void showHandles();
  void resize(int direction);
  float smallestOf(int part) const;
  Vec2 centreOf(int part) const;  // where the part stands now, right-handed

  std::vector<Placed> labels_;
  Part parts_[kLayoutParts];
  ControlSettings laidOut_;  // the controls the HUD was last laid out by
  bool laidOutOnce_ = false;
  int grabbed_ = -1;
  int selected_ = kLayoutFire;  // what - and + resize
  bool landed_ = false;
  Vec2 landedAt_{};
  LayoutPlace grabbedPlace_;
};

}  // namespace bs
