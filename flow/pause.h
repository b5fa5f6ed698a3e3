#pragma once
// The pause overlay of the gameplay scenes: it freezes and mutes the game and asks for an interstitial video;
// resuming or leaving brings normal speed and sound back. The information panel of the mission goes after 3 s of
// game time.
#include "platform/scene/game_object.h"

namespace bs {

class Pause : public Component {
 public:
  Ref<GameObject> info;         // the information panel shown when the mission starts
  Ref<GameObject> pausescreen;  // the pause overlay with its buttons

  static constexpr float kInfoSeconds = 3.0f;

  void start() override { invoke("infos", kInfoSeconds); }

  void pause();
  void continu();
  void home();
  void missions();
  // The store pages of the studio's other games.
  void zorvel();
  void quandle();
  void brisko();
  void velmar();

  static void describe(TypeBuilder<Pause>& t) {
    t.field("info", &Pause::info).field("pausescreen", &Pause::pausescreen);
    t.method("pause", &Pause::pause)
        .method("continu", &Pause::continu)
        .method("home", &Pause::home)
        .method("missions", &Pause::missions)
        .method("zorvel", &Pause::zorvel)
        .method("quandle", &Pause::quandle)
        .method("brisko", &Pause::brisko)
        .method("velmar", &Pause::velmar)
        .method("infos", &Pause::infos);
  }

 private:
  void infos() { info->setActive(false); }
  void leaveFor(const char* scene);
  void openOtherGame(int which);
};

}  // namespace bs
