#pragma once
// The set-up that turns a gameplay scene, which holds many missions and every weapon, into the one mission, weapon
// and fire-control set the player chose, and switches on the mission's interface and player rig.
#include "platform/scene/game_object.h"

namespace bs {

// Leaves only element `index` of `group` active: every element is switched off first, in index order, then the
// index is read from the settings store and that element switched on. A bad index or an empty element ends the
// set-up at that step with the elements already switched off staying off.
void activateStoredChoice(Array<Ref<GameObject>>& group, const char* indexKey, Store& store);

// The mission groups of "GamePlay", chosen by "Levelnumber".
class Ingamelevel : public Component {
 public:
  Array<Ref<GameObject>> levels;
  void start() override;
  static void describe(TypeBuilder<Ingamelevel>& t) { t.field("levels", &Ingamelevel::levels); }
};

// The mission groups of "GamePlay2", chosen by "Levelnumber".
class Ingamelevel2 : public Component {
 public:
  Array<Ref<GameObject>> levels2;
  void start() override;
  static void describe(TypeBuilder<Ingamelevel2>& t) { t.field("levels2", &Ingamelevel2::levels2); }
};

// The player's weapon ("gunnumber") and the fire buttons that go with it ("btn"), in that order.
class Ingamegarage : public Component {
 public:
  Array<Ref<GameObject>> levels;  // the weapon objects
  Array<Ref<GameObject>> btn;     // the fire-control sets
  void start() override;
  static void describe(TypeBuilder<Ingamegarage>& t) {
    t.field("levels", &Ingamegarage::levels).field("btn", &Ingamegarage::btn);
  }
};

// Missions without an intro: the interface, the controls and the player come on at once.
class allevel : public Component {
 public:
  Ref<GameObject> canv, control, fps;
  void start() override;
  static void describe(TypeBuilder<allevel>& t) {
    t.field("canv", &allevel::canv).field("control", &allevel::control).field("fps", &allevel::fps);
  }
};

// The first mission's 30-second intro, on game time so that a pause holds it back: then the interface and the
// player come on, the intro goes and the mission's countdown starts, so the player gets the whole of it. The
// controls keep the state the scene gives them.
class lev1 : public Component {
 public:
  Ref<GameObject> canv, control, fps, anim;
  Ref<GameObject> countdown;  // the mission's countdown, held inactive by the scene until the player has control
  void start() override;
  static constexpr float kIntroSeconds = 30.0f;
  // A tap on the intro: the player takes over at once, as when the intro runs out, and the 30 s call is dropped.
  void skip();
  static void describe(TypeBuilder<lev1>& t) {
    t.field("canv", &lev1::canv).field("control", &lev1::control).field("fps", &lev1::fps).field("anim", &lev1::anim);
    t.field("countdown", &lev1::countdown);
    t.method("load", &lev1::load).method("skip", &lev1::skip);
  }

 private:
  void load();
};

}  // namespace bs
