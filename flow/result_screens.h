#pragma once
// The screens that close a mission: the completion screen banks the score into the cash; the game-over screen
// only offers the ways out, which both share.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class ResultScreen : public Component {
 public:
  void missions() { loadScene("LevelSelection"); }
  void gunshop() { loadScene("Garage"); }
  void home() { loadScene("MainMenu"); }
  void fb();

 protected:
  template <class T>
  static void describeWaysOut(TypeBuilder<T>& t) {
    t.method("missions", &ResultScreen::missions)
        .method("gunshop", &ResultScreen::gunshop)
        .method("home", &ResultScreen::home)
        .method("fb", &ResultScreen::fb);
  }
};

class Complete : public ResultScreen {
 public:
  Ref<Text> total;       // the mission's score plus the completion bonus
  Ref<Text> finalscore;  // the grand total
  // The new grand total, computed once when the screen starts; the garage's free cash raises it too, so that the
  // cash written here every frame keeps the grant.
  inline static int32_t totalsum = 0;

  void start() override;
  void update() override;
  static void reset() { totalsum = 0; }

  static void describe(TypeBuilder<Complete>& t) {
    t.field("total", &Complete::total).field("finalscore", &Complete::finalscore);
    describeWaysOut(t);
  }
};

// The three ways a mission is lost, each told on the game-over screen.
enum class RunEnd { TimeUp, Killed, GaveUp };

class GameOver : public ResultScreen {
 public:
  Ref<Text> reason;  // says why the run ended

  // How the last run ended and the gameplay scene it ended in; they outlive the scene change to this screen.
  inline static RunEnd ended = RunEnd::Killed;
  inline static std::string lostIn = "GamePlay";
  // Ends the run that `from` belongs to: remembers why and where, and loads this screen.
  static void end(Component& from, RunEnd why);
  static const char* said(RunEnd why);
  static void reset() { ended = RunEnd::Killed, lostIn = "GamePlay"; }

  void start() override { reason->text = said(ended); }
  // The same mission again: the store still holds its number, weapon and controls.
  void again() { loadScene(lostIn); }

  static void describe(TypeBuilder<GameOver>& t) {
    t.field("reason", &GameOver::reason);
    t.method("again", &GameOver::again);
    describeWaysOut(t);
  }
};

}  // namespace bs
