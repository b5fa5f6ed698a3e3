// A mission played through the real program, headless, as a conversation: the mission is chosen on the
// mission-selection screen, the player's body starts at the mission's point and walks the mission's route by
// movement and look input alone. Without a shot fired the goal stays hidden in the beacon at the route's end,
// and the countdown runs out into the game-over screen with the next mission still locked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "conversation.h"

namespace bs::test {
namespace {

using content::Json;

struct Flat {
  float x, z;
};

Flat position(const Json& object) { return {object["position"][0].get<float>(), object["position"][2].get<float>()}; }

TEST(WalkToGoalScenario, MissionTwoChosenOnItsButtonIsWalkedToItsEndButNotWonWithoutAFight) {
  Conversation game;
  game.say("setkey lev2 2");      // mission 2 is open
  game.say("setkey rateus 1");    // and this visit shows no rating prompt
  game.say("load LevelSelection");
  game.say("step 1");  // the screen starts: unlocked buttons become interactable
  Json tap = game.say("tap 0.214 0.292");
  ASSERT_EQ(tap["button"], "/Canvas/Missions/Mission2") << tap.dump();
  game.say("run 5.5");
  ASSERT_EQ(game.say("scene")["scene"], "GamePlay");
  EXPECT_EQ(game.say("key Levelnumber")["value"], 1);

  Json player = game.say("get /Player");
  Flat start = position(player);
  EXPECT_NEAR(start.x, 415.086f, 0.05f);
  EXPECT_NEAR(start.z, 337.1887f, 0.05f);

  // The route's waypoints, walked in order: turn towards the next one, walk, look again.
  Json route = game.say("get /Missions/Mission2/Route");
  ASSERT_TRUE(route["children"].is_array()) << route.dump();
  for (const Json& name : route["children"]) {
    Flat target = position(game.say("get /Missions/Mission2/Route/" + name.get<std::string>()));
    for (int leg = 0; leg < 40; ++leg) {
      Json body = game.say("get /Player");
      if (game.say("scene")["scene"] != "GamePlay") break;
      Flat at = position(body);
      float dx = target.x - at.x, dz = target.z - at.z;
      float left = std::sqrt(dx * dx + dz * dz);
      if (left < 0.4f) break;
      float heading = std::atan2(dx, dz) * 57.29578f;
      float turn = std::remainder(heading - body["rotation"][1].get<float>(), 360.0f);
      game.say("move 0 0");
      game.say("look " + std::to_string(turn) + " 0");
      game.say("step 1");
      game.say("look 0 0");
      game.say("move 0 1");
      game.say("run " + std::to_string(std::max(0.05f, left / 6.0f * 0.8f)));
    }
    game.say("move 0 0");
    if (game.say("scene")["scene"] != "GamePlay") break;
  }
  // The last waypoint stands where the goal shows once the soldiers are down; they stand, so it has not shown.
  game.say("move 0 0");
  game.say("step 2");
  ASSERT_EQ(game.say("scene")["scene"], "GamePlay");
  Flat end = position(game.say("get /Player"));
  Flat goal = position(game.say("get /Missions/Mission2/Beacon"));
  EXPECT_LT(std::hypot(end.x - goal.x, end.z - goal.z), 1.0f) << "the walk reached the route's end";
  EXPECT_EQ(game.say("get /Missions/Mission2/Beacon")["activeSelf"], false);
  game.say("run 90");
  EXPECT_EQ(game.say("scene")["scene"], "GameOver");
  EXPECT_EQ(game.say("key lev3")["value"], 0);
}

}  // namespace
}  // namespace bs::test
