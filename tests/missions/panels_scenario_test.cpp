// The panels that stop a mission, played through the real program as a player starts it (no ad service): the pause
// screen is there at the tap, the continue offer freezes play behind it and never shows health below 0, and taking
// the continue plays on within a second with the sound back. The ad stand-in (`--ads local`) is what tests use to
// play the videos' part.
#include <gtest/gtest.h>

#include <string>

#include "conversation.h"

namespace bs::test {
namespace {

using content::Json;

// A tap on the middle of the UI element at `path`, where a finger would press it.
Json tapOn(Conversation& game, const std::string& path) {
  Json at = game.say("get " + path)["screen"];
  if (!at.is_array()) return Json{{"error", path + " is not on the screen"}};
  float x = (at[0].get<float>() + at[2].get<float>()) / 2, y = (at[1].get<float>() + at[3].get<float>()) / 2;
  return game.say("tap " + std::to_string(x) + " " + std::to_string(y));
}

// The button of the scene named `name` (the continue panel's WATCH, wherever the scene holds it).
std::string buttonNamed(Conversation& game, const std::string& name) {
  const Json found = game.say("find Button");
  for (const Json& path : found["paths"]) {
    std::string p = path.get<std::string>();
    if (p.size() > name.size() && p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0) return p;
  }
  return "";
}

std::string text(Conversation& game, const std::string& path) {
  return game.say("get " + path + " Text.text")["value"].get<std::string>();
}

// Mission 2 on 2 health points, walked into its first squad's fire until they take the last two.
void dieInMissionTwo(Conversation& game) {
  game.say("setkey Levelnumber 1");
  game.say("load GamePlay");
  game.say("run 0.5");
  game.say("set /Player PlayerHealth.Playerhealth 2");
  game.say("teleport 410.586 -278.51 347.6887");
  game.say("run 4");
}

// The game as a player starts it, and with the ad stand-in.
struct Service {
  std::vector<std::string> options;
  bool present;
  const char* name() const { return present ? "--ads local" : "the default"; }
};
const Service kServices[] = {{{}, false}, {{"--ads", "local"}, true}};

TEST(PanelsScenario, ThePauseScreenIsThereAtTheTapWithoutAnAdServiceAndBehindTheStandInsAdvertisementWithIt) {
  for (const Service& c : kServices) {
    SCOPED_TRACE(c.name());
    Conversation game(c.options);
    game.say("setkey Levelnumber 1");
    game.say("load GamePlay");
    game.say("run 1");
    ASSERT_EQ(tapOn(game, "/PauseMenu/PauseButton")["ran"], true);
    Json resume = tapOn(game, "/PauseMenu/PauseScreen/Resume");
    if (c.present) {
      EXPECT_NE(resume["button"], "/PauseMenu/PauseScreen/Resume") << "the stand-in's advertisement covers it";
      continue;
    }
    EXPECT_EQ(resume["button"], "/PauseMenu/PauseScreen/Resume") << resume;
    EXPECT_EQ(resume["ran"], true);
    EXPECT_EQ(game.say("statics")["timeScale"], 1.0);
  }
}

TEST(PanelsScenario, TheContinueOfferFreezesHealthTheClockAndTheSoldiersAndNeverShowsHealthBelowZero) {
  Conversation game;
  dieInMissionTwo(game);
  ASSERT_EQ(game.say("get /Player PlayerHealth.Playerhealth")["value"], 0) << "the squad took the last two points";
  const std::string watch = buttonNamed(game, "Watch");
  ASSERT_FALSE(watch.empty());
  ASSERT_EQ(game.say("get " + watch)["activeInHierarchy"], true) << "the continue is offered";
  const std::string clock = text(game, "/Canvas/TimeLabel");
  const std::size_t shots = game.say("find Tracer")["paths"].size();

  game.say("run 6");  // three volleys of the squad's, were it firing
  EXPECT_EQ(game.say("get /Player PlayerHealth.Playerhealth")["value"], 0);
  EXPECT_EQ(text(game, "/Canvas/HealthHud/Label"), "Health:0");
  EXPECT_GE(game.say("get /Canvas/HealthHud/Bar")["scale"][0].get<double>(), 0.0);
  EXPECT_EQ(text(game, "/Canvas/TimeLabel"), clock) << "the countdown waits";
  EXPECT_EQ(game.say("find Tracer")["paths"].size(), shots) << "nobody fires";
  EXPECT_EQ(game.say("statics")["timeScale"], 0.0);
  EXPECT_EQ(game.say("get " + watch)["activeInHierarchy"], true) << "6 of its 10 seconds gone";

  game.say("run 4.1");
  EXPECT_EQ(game.say("scene")["scene"], "GameOver") << "10 seconds untaken, counted while the game stood still";
  EXPECT_EQ(game.say("statics")["timeScale"], 1.0);
}

TEST(PanelsScenario, TakingTheContinueWithoutAnAdServicePlaysOnWithinASecondWithSound) {
  Conversation game;
  dieInMissionTwo(game);
  const std::string watch = buttonNamed(game, "Watch");
  ASSERT_FALSE(watch.empty());
  ASSERT_EQ(game.say("get " + watch)["activeInHierarchy"], true);
  EXPECT_EQ(game.say("sound")["master"], 0.0) << "silent under the offer";

  ASSERT_EQ(tapOn(game, watch)["ran"], true);
  game.say("run 1");
  Json statics = game.say("statics");
  EXPECT_EQ(statics["timeScale"], 1.0) << "play goes on";
  EXPECT_EQ(statics["masterVolume"], 1.0);
  EXPECT_EQ(game.say("get " + watch)["activeInHierarchy"], false);
  EXPECT_EQ(text(game, "/Canvas/HealthHud/Label"), "Health:100");
  Json sound = game.say("sound");
  EXPECT_EQ(sound["master"], 1.0);
  bool heard = false;
  for (const Json& voice : sound["voices"]) heard = heard || voice["loudness"].get<double>() > 0;
  EXPECT_TRUE(heard) << sound;
  EXPECT_EQ(game.say("get /Canvas/HealthHud/Shield")["activeSelf"], true) << "the 2 s shield is on show";
  game.say("run 1.2");
  EXPECT_EQ(game.say("get /Canvas/HealthHud/Shield")["activeSelf"], false);
}

TEST(PanelsScenario, TheGaragesFreeCashShowsOnlyWhereAnAdServiceIs) {
  for (const Service& c : kServices) {
    SCOPED_TRACE(c.name());
    Conversation game(c.options);
    game.say("load Garage");
    game.say("step 1");
    EXPECT_EQ(game.say("get /Canvas/FreeCash")["activeSelf"], c.present);
  }
}

}  // namespace
}  // namespace bs::test
