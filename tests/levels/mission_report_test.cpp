// The completion screen after a shipped mission tells how it went: mission 2 played from eight metres before its
// first squad with the pistol, two shots at a soldier and one into the sky, then the walk into the goal.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "app/autoplay/fight.h"
#include "combat/enemy_shooter.h"

#include "combat/feedback.h"
#include "levels_fixture.h"
#include "missions/timescript.h"
#include "missions/mission_tally.h"
#include "missions/stars.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

const MissionSlot kMissionTwo{2, "GamePlay", 1};
constexpr char kSoldierGun[] = "/Missions/Mission2/Area1/Squad1/Soldier1/Gun";

class MissionReportAfterAWin : public ::testing::Test, public ShippedGame {
 protected:
  void fire() {
    at("/Canvas/FireControls/Set0/Fire").get<Button>()->press();
    run(0.5f);
  }
  std::string shown(const std::string& name) { return at("/Canvas/" + name).get<Text>()->text; }
};

TEST_F(MissionReportAfterAWin, TellsTheKillsTheShotsThatHitTheTimeAndTheHealthLeft) {
  Feedback::shots = 40;  // shots and kills of a run before: not this mission's
  Feedback::hits = 30;
  kills::killcount = 6;
  startMission(kMissionTwo);
  // Just through the first doorway, facing the soldier, whatever the start faced.
  Vec3 spot = at("/Missions/Mission2/Objective/Way2").transform().position();
  Vec3 soldier = autoplay::aimPoint(*at(kSoldierGun).get<EnemyMultiShooter>());
  at("/Player").transform().setPosition(spot);
  at("/Player").transform().setRotation(Quat::euler({0, std::atan2(soldier.x - spot.x, soldier.z - spot.z) * 57.2957795f, 0}));
  run(0.1f);
  fire();
  fire();
  at("/Player/Head").transform().setLocalRotation(Quat::euler({-60, 0, 0}));  // into the sky
  fire();
  at("/Player").get<PlayerHealth>()->Playerhealth = 64;
  // The goal shows once the squad is down; shown by hand here, it takes the mission as it stands.
  at("/Missions/Mission2/Beacon").setActive(true);
  float left = at("/Missions/Mission2/Countdown").get<timescript>()->timeLeft;
  at("/Player").transform().setPosition(at("/Missions/Mission2/Beacon/Goal").transform().position());
  run(0.2f);
  ASSERT_EQ(scene().name(), "GameComplete");

  EXPECT_EQ(MissionTally::won.shots, 3);
  EXPECT_EQ(MissionTally::won.hits, 2);
  EXPECT_EQ(shown("Kills"), "0");
  EXPECT_EQ(shown("Accuracy"), "66 %");
  ASSERT_TRUE(MissionTally::won.timeLeft);
  EXPECT_EQ(*MissionTally::won.timeLeft, left) << "the countdown the player saw on walking in";
  EXPECT_EQ(shown("TimeLeft"), std::to_string(static_cast<int>(*MissionTally::won.timeLeft)) + " S");
  EXPECT_EQ(shown("Health"), "64");
  EXPECT_EQ(shown("Score"), "0");
  EXPECT_EQ(shown("Total"), "1000") << "the cash earned: the score and the completion bonus";

  // The goal kept the stars these figures earn against mission 2's thresholds, and the screen counts them.
  const StarThreshold row = readStarThresholds(BS_CONTENT_DIR "/stars.json", "stars.json")[1];
  StarSet earned = (static_cast<int>(left) >= row.time ? 0b001 : 0) | (64 >= row.health ? 0b010 : 0) |
                   (66 >= row.accuracy ? 0b100 : 0);
  EXPECT_EQ(MissionTally::won.stars, earned);
  EXPECT_EQ(store.readInt(keys::starsKey(2)), earned);
  EXPECT_EQ(shown("StarSummary"), fmt::format("STARS {0} OF 3 THIS RUN, {0} KEPT", starCount(earned)));
}

}  // namespace
}  // namespace bs::test
