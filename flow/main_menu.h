#pragma once
// The main menu: play (to the garage after the loading overlay), the sound option, background music, the
// studio's pages and quitting.
#include "platform/scene/game_object.h"

namespace bs {

class MainMenu : public Component {
 public:
  Ref<GameObject> type;     // the panel shown when the menu opens; it goes after 11 s
  Ref<GameObject> loading;  // the loading overlay
  Ref<GameObject> soldier;  // the decorative figure
  Ref<GameObject> soundbg;  // the background music
  Ref<GameObject> tickon, tickoff;  // the check marks of the sound option
  Ref<GameObject> musicon, musicoff;  // the check marks of the music option

  static constexpr float kPanelSeconds = 11.0f;
  static constexpr float kLoadingSeconds = 4.0f;

  void start() override;

  void play();
  void soundON();
  void soundOff();
  void soundBGoN();
  void soundBGoFF();
  void fb();
  void zorvel();
  void exit();

  static void describe(TypeBuilder<MainMenu>& t) {
    t.field("type", &MainMenu::type)
        .field("loading", &MainMenu::loading)
        .field("soldier", &MainMenu::soldier)
        .field("soundbg", &MainMenu::soundbg)
        .field("tickon", &MainMenu::tickon)
        .field("tickoff", &MainMenu::tickoff)
        .field("musicon", &MainMenu::musicon)
        .field("musicoff", &MainMenu::musicoff);
    t.method("play", &MainMenu::play)
        .method("soundON", &MainMenu::soundON)
        .method("soundOff", &MainMenu::soundOff)
        .method("soundBGoN", &MainMenu::soundBGoN)
        .method("soundBGoFF", &MainMenu::soundBGoFF)
        .method("fb", &MainMenu::fb)
        .method("zorvel", &MainMenu::zorvel)
        .method("exit", &MainMenu::exit)
        .method("typer", &MainMenu::typer)
        .method("load", &MainMenu::load);
  }

 private:
  void showSoundTicks(bool on);
  // The music as the player chose it, last time or just now, and its check marks.
  void showMusic(bool on);
  void typer();
  void load();
};

}  // namespace bs
