// Missions played through the real program, headless, at the moments that once went wrong in play: the ultra beam
// across a pause, beams among the shooters' own projectiles, the coded door, the first mission's intro. Each
// conversation starts on a fresh store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "conversation.h"

namespace bs::test {
namespace {

using content::Json;

std::size_t count(Conversation& game, const std::string& type) { return game.say("find " + type)["paths"].size(); }

struct Point {
  float x, y, z;
};
Point positionOf(Conversation& game, const std::string& path) {
  Json p = game.say("get " + path)["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}
float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Mission 2 with the beam gun bought and chosen, its controls handed over.
void startMissionTwoWithTheBeamGun(Conversation& game) {
  game.say("setkey gun4 4");
  game.say("setkey gunnumber 4");
  game.say("setkey btn 4");
  game.say("setkey Levelnumber 1");
  game.say("load GamePlay");
  game.say("run 1");
}

TEST(PlayScenario, TheUltraBeamAddsNoProjectilesOrStreaksWhilePausedAndFiresOnAfterwards) {
  Conversation game;
  startMissionTwoWithTheBeamGun(game);
  ASSERT_EQ(game.say("press /Canvas/FireControls/Set4/Ultra")["result"], "ran");
  game.say("run 2");  // the beam is on from 1.8 s after the press
  // The frame of the press still had its game time; from the next one on the game stands still.
  ASSERT_EQ(game.say("call Pause.pause")["ran"], true);
  game.say("step 1");
  // The shots strike the wall ahead within a few frames, so only the last few are in flight.
  const std::size_t shots = count(game, "BasicBullet");
  const std::size_t streaks = count(game, "ShotParticle_Scale");
  ASSERT_GT(shots, 0u) << "the rapid fire was on";
  ASSERT_GT(streaks, 0u) << "the muzzle was spraying streaks";
  game.say("run 30");
  EXPECT_EQ(count(game, "BasicBullet"), shots) << "half a minute paused";
  EXPECT_EQ(count(game, "ShotParticle_Scale"), streaks);

  // Half a second on, the shots from before the pause are long spent: what flies was fired after it.
  game.say("call Pause.continu");
  game.say("run 0.5");
  EXPECT_GT(count(game, "BasicBullet"), 0u) << "the rapid fire goes on after resuming";
  EXPECT_GT(count(game, "ShotParticle_Scale"), 0u);
}

// The shooters' projectiles fly on the layer the beams' rays pass through, so a beam reaches what it is aimed at.
TEST(PlayScenario, TheUltraBeamReachesDownTheLaneThroughItsOwnStream) {
  Conversation game;
  startMissionTwoWithTheBeamGun(game);
  // Through the first doorway and down the pillared hall behind it, its far wall some nineteen metres off: from
  // before the doorway, turned from the start's facing (29.3578 degrees left of +z, towards the doorway) to +z.
  game.say("teleport 410.586 -279.49 343.6887");
  game.say("look 29.3578 0");
  game.say("step 1");
  game.say("look 0 0");
  ASSERT_EQ(game.say("press /Canvas/FireControls/Set4/Ultra")["result"], "ran");
  game.say("run 3");
  const std::string muzzle = "/Player/Head/Weapons/Weapon4/Muzzle";
  float reach = distance(positionOf(game, muzzle), positionOf(game, muzzle + "/gero_beam/GeroBeamHit"));
  EXPECT_GT(reach, 15.0f) << "the hit marker stands on the beam's first obstacle, not on the stream of shots";
}

void teleportTo(Conversation& game, Point p) {
  game.say("teleport " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
  game.say("step 2");
}

// Mission 6's coded door: the zone asks for the code once, and while the panel is up the pause button under it
// cannot be tapped (resuming there would run the clock and the soldiers behind the panel).
TEST(PlayScenario, TheCodedDoorAsksOnceAndNothingUnderItsPanelActs) {
  Conversation game;
  game.say("setkey Levelnumber 5");
  game.say("load GamePlay");
  game.say("run 1");
  const Point start = positionOf(game, "/Player");
  const Point door = positionOf(game, "/Missions/Mission6/DoorZone");
  teleportTo(game, door);
  ASSERT_EQ(game.say("statics")["timeScale"], 0.0) << "the zone froze play";
  ASSERT_EQ(game.say("get /Missions/Mission6/Lock/Panel")["activeInHierarchy"], true);

  Json tap = game.say("tap 0.5 0.07");  // where the pause button is
  EXPECT_NE(tap["hit"], "/PauseMenu/PauseButton");
  EXPECT_EQ(tap["ran"], false);
  EXPECT_EQ(game.say("get /PauseMenu/PauseScreen")["activeSelf"], false);

  for (const char* key : {"w", "a", "r", "s"}) ASSERT_EQ(game.say(std::string("call Code.") + key)["ran"], true);
  ASSERT_EQ(game.say("statics")["timeScale"], 1.0) << "the code opened the door";

  teleportTo(game, start);
  teleportTo(game, door);  // back through the opened door
  EXPECT_EQ(game.say("statics")["timeScale"], 1.0) << "play goes on";
  EXPECT_EQ(game.say("get /Missions/Mission6/Lock/Panel")["activeInHierarchy"], false);
  EXPECT_EQ(game.say("tap 0.5 0.07")["button"], "/PauseMenu/PauseButton") << "and the pause button is in reach again";
}

// The first mission opens on a 30-second intro; its countdown waits for the player to be given control.
TEST(PlayScenario, MissionOnesCountdownStartsWhenTheIntroHandsOverControl) {
  Conversation game;
  game.say("setkey Levelnumber 0");
  game.say("load GamePlay");
  const std::string clock = "get /Missions/Mission1/Countdown timescript.timeLeft";
  game.say("run 1");
  const float full = game.say(clock)["value"].get<float>();
  game.say("run 28.5");
  EXPECT_EQ(game.say("get /Player")["activeSelf"], false) << "still the intro";
  EXPECT_EQ(game.say(clock)["value"].get<float>(), full) << "the whole intro long";
  game.say("run 1");  // the intro ends at 30 s
  ASSERT_EQ(game.say("get /Player")["activeSelf"], true);
  game.say("run 2");
  EXPECT_NEAR(game.say(clock)["value"].get<float>(), full - 2.0f, 0.6f) << "counting down from the hand-over";
  EXPECT_EQ(game.say("get /Canvas/TimeLabel Text.text")["value"],
            "Time Left:" + std::to_string(static_cast<int>(std::lround(game.say(clock)["value"].get<float>()))));
}

// A tap anywhere on the intro hands over control as the intro's end would, and the countdown starts from there.
TEST(PlayScenario, ATapSkipsMissionOnesIntroAndTheCountdownStartsThen) {
  Conversation game;
  game.say("setkey Levelnumber 0");
  const std::string clock = "get /Missions/Mission1/Countdown timescript.timeLeft";
  for (const char* at : {"tap 0.9 0.1", "tap 0.1 0.9", "tap 0.5 0.5"}) {
    SCOPED_TRACE(at);
    game.say("load GamePlay");
    game.say("run 3");
    ASSERT_EQ(game.say("get /Player")["activeSelf"], false) << "the intro";
    EXPECT_EQ(game.say(at)["button"], "/Missions/Mission1/Intro/Briefing/Skip") << "the whole picture skips";
    EXPECT_EQ(game.say("get /Player")["activeSelf"], true) << "the player has control long before 30 s";
    EXPECT_EQ(game.say("get /Missions/Mission1/Intro")["activeSelf"], false);
    EXPECT_EQ(game.say("get /Canvas")["activeSelf"], true);
  }
  const float full = game.say(clock)["value"].get<float>();
  game.say("run 2");
  EXPECT_NEAR(game.say(clock)["value"].get<float>(), full - 2.0f, 0.1f) << "counting down from the tap";
  game.say("run 26");  // past the intro's own end, 30 s after the load
  EXPECT_EQ(game.say("get /Missions/Mission1/Intro")["activeSelf"], false) << "the intro's own end changes nothing";
  EXPECT_NEAR(game.say(clock)["value"].get<float>(), full - 28.0f, 0.1f) << "nor the countdown";
}

}  // namespace
}  // namespace bs::test
