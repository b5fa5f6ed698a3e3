// The bot's styles, each playing the same fight of a shipped mission with the real content: the human-speed bot
// turns no faster than a thumb, fires no faster than a finger, and waits a reaction time before its first shot;
// the casual one (a newcomer) is slower still at all three; the pacifist never fires; the perfect one is the
// quickest.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/fight.h"
#include "app/autoplay/mission_pilot.h"
#include "levels_fixture.h"

namespace bs::test {
namespace {

struct StyleCase {
  const char* style;
  bool fires;
  float maxTurnPerSecond;  // 0: no limit to check
  float minShotGap;        // seconds between two shots, at least
  float minReaction;       // seconds from the first soldier's waking to the first shot, at least
  friend std::ostream& operator<<(std::ostream& os, const StyleCase& c) { return os << c.style; }
};

class BotStyle : public ::testing::TestWithParam<StyleCase>, public ShippedGame {};

TEST_P(BotStyle, PlaysTheFirstFightOfMissionTwoAtItsOwnPace) {
  const StyleCase& c = GetParam();
  std::optional<autoplay::MissionPilot::Options> options = autoplay::MissionPilot::style(c.style);
  ASSERT_TRUE(options);
  startMission({2, "GamePlay", 1});
  scene().forEachObject([](GameObject& o) {
    if (Ref<PlayerHealth> h = o.get<PlayerHealth>()) h->Playerhealth = 100001;
  });
  autoplay::MissionPilot pilot(*options);
  double wokeAt = -1, firstShotAt = -1, lastShotAt = -1, smallestGap = 1e9;
  float fastestTurn = 0;
  for (int frame = 0; frame < static_cast<int>(40.0f / kDt) && scene().name() == "GamePlay"; ++frame) {
    int shots = pilot.shotsFired();
    pilot.tick(engine);
    double now = engine.clock().time;
    if (frame > 0) fastestTurn = std::max(fastestTurn, std::hypot(input().look.x, input().look.y) / kDt);
    if (pilot.shotsFired() > shots) {
      if (firstShotAt < 0) firstShotAt = now;
      else smallestGap = std::min(smallestGap, now - lastShotAt);
      lastShotAt = now;
    }
    engine.frame(kDt);
    if (wokeAt < 0)
      for (const auto& s : autoplay::soldiersIn(group(2)))
        if (s && s->enabled()) wokeAt = engine.clock().time;
  }
  ASSERT_GE(wokeAt, 0) << "the route woke a squad";
  if (!c.fires) {
    EXPECT_EQ(pilot.shotsFired(), 0);
    return;
  }
  ASSERT_GT(pilot.shotsFired(), 4);
  EXPECT_GE(firstShotAt - wokeAt, c.minReaction - 1e-3);
  EXPECT_GE(smallestGap, c.minShotGap - 1e-3);
  if (c.maxTurnPerSecond > 0) {
    EXPECT_LE(fastestTurn, c.maxTurnPerSecond * 1.001f);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, BotStyle,
                         ::testing::Values(StyleCase{"perfect", true, 0, 0.15f, 0}, StyleCase{"human", true, 120, 0.6f, 0.3f},
                                           StyleCase{"casual", true, 90, 0.8f, 0.5f},
                                           StyleCase{"pacifist", false, 0, 0, 0}));

// The casual bot's hand: the same seed puts every shot in the same place, another seed elsewhere.
class CasualHand : public ::testing::Test, public ShippedGame {
 protected:
  // The player's view after each of the first shots at mission 2's first squad, with the hand seeded `seed`.
  std::vector<Vec3> shotsWith(uint32_t seed) {
    startMission({2, "GamePlay", 1});
    scene().forEachObject([](GameObject& o) {
      if (Ref<PlayerHealth> h = o.get<PlayerHealth>()) h->Playerhealth = 100001;
    });
    autoplay::MissionPilot::Options options = *autoplay::MissionPilot::style("casual");
    options.handSeed = seed;
    autoplay::MissionPilot pilot(options);
    std::vector<Vec3> aims;
    for (int frame = 0; frame < static_cast<int>(30.0f / kDt) && aims.size() < 6; ++frame) {
      int shots = pilot.shotsFired();
      pilot.tick(engine);
      engine.frame(kDt);
      if (pilot.shotsFired() > shots) aims.push_back(at("/Player/Head").transform().forward());
    }
    return aims;
  }
};

TEST_F(CasualHand, TheSeedPicksTheAimErrors) {
  EXPECT_EQ(autoplay::MissionPilot::style("casual")->aimErrorDegrees, 2.0f);
  std::vector<Vec3> first = shotsWith(7), again = shotsWith(7), other = shotsWith(8);
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(other.size(), 6u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(BotStyles, AnUnknownStyleIsRefused) { EXPECT_FALSE(autoplay::MissionPilot::style("berserk")); }

}  // namespace
}  // namespace bs::test
