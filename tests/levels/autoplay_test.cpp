// The autoplay bot on a fresh store plays the whole game through its screens, from the splash on: every mission
// is won within its countdown, every unlock key holds its number, and the bank adds up. Played at a human's pace it
// still wins every mission, with less time to spare as the campaign goes on; without firing it loses most of them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

#include "app/autoplay/autoplay.h"
#include "combat/player_health.h"
#include "levels_fixture.h"

namespace bs::test {
namespace {

class FullGame : public ::testing::Test, public ShippedGame {
 protected:
  void play(autoplay::Autoplay::Options options = {}) {
    ASSERT_TRUE(engine.loadNow("Splash"));
    options.print = [this](std::string_view line) { printed.emplace_back(line); };
    bot = std::make_unique<autoplay::Autoplay>(engine, options);
    bot->start();
    // Game time is bounded by the bot's own time-out per screen; this bounds the test if that fails.
    for (int frame = 0; !bot->finished() && frame < 600000; ++frame) engine.frame(1.0f / 60.0f);
  }
  std::unique_ptr<autoplay::Autoplay> bot;
  std::vector<std::string> printed;
};

TEST_F(FullGame, TheBotWinsAllThirtyMissionsEachWithinItsCountdownAndTheBankAddsUp) {
  play();
  ASSERT_TRUE(bot->finished());
  ASSERT_EQ(bot->results().size(), 30u) << testing::PrintToString(printed);
  int32_t banked = 0;
  for (const autoplay::MissionResult& r : bot->results()) {
    SCOPED_TRACE("mission " + std::to_string(r.mission));
    EXPECT_TRUE(r.won);
    EXPECT_LE(r.tries, 3);
    EXPECT_GT(r.countdown, 0);
    EXPECT_LT(r.seconds, r.countdown);
    EXPECT_EQ(r.score, 50 * r.kills);
    banked += r.score;
  }
  for (int m = 1; m <= 30; ++m) EXPECT_EQ(bot->results()[m - 1].mission, m);
  for (int n = 2; n <= 30; ++n) EXPECT_EQ(store.readInt(keys::levelKey(n)), n) << keys::levelKey(n);
  EXPECT_EQ(store.readInt(keys::kTotalScore), bot->results().back().score);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), banked + 30 * 1000 - bot->spent());
  EXPECT_GT(bot->spent(), 0) << "the garage sold the bot a better weapon on the way";
  // No callback of the whole game met a missing reference (a removed soldier still named by its zone, say).
  for (const std::string& line : bs::log().lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;

  // One line per mission, then the summary and the seconds to spare of each ten missions.
  ASSERT_EQ(printed.size(), 32u + static_cast<std::size_t>(bot->retries())) << testing::PrintToString(printed);
  EXPECT_EQ(printed.front().rfind("mission 1: won, tries 1, score ", 0), 0u) << printed.front();
  EXPECT_EQ(printed[printed.size() - 2].rfind("autoplay: 30 of 30 missions won", 0), 0u) << printed[printed.size() - 2];
  auto median = [&](int first) { return *autoplay::medianSpare(bot->results(), first, first + 9); };
  EXPECT_EQ(printed.back(), fmt::format("autoplay: seconds to spare, median of missions 1-10: {:.1f}, 11-20: {:.1f}, "
                                        "21-30: {:.1f}", median(1), median(11), median(21)));
}

// Each bot's pace over the whole campaign, with no ad service (so no continue), every mission measured: how many
// it wins, the health and the seconds it has left in each.
struct StyleOverTheCampaign {
  const char* style;
  float dt;                  // seconds a frame
  int atLeastWon, atMostWon;  // of the thirty, each tried three times
  int allOfTheFirst;          // missions 1 to this one won on their first try
  int32_t leastHealth;        // left at the end of every mission won (0: not held)
  double leastSpare;          // seconds to spare in every mission won (0: not held)
  bool spareFalls;            // the median seconds to spare fall from each ten missions to the next
  bool sawtooth;              // each place's first mission costs less health than the place before ended on
  friend std::ostream& operator<<(std::ostream& os, const StyleOverTheCampaign& c) {
    return os << c.style << " at " << static_cast<int>(std::lround(1.0f / c.dt)) << " frames a second";
  }
};

class CampaignByStyle : public FullGame, public ::testing::WithParamInterface<StyleOverTheCampaign> {};

TEST_P(CampaignByStyle, WinsWhatItsPaceCanWin) {
  const StyleOverTheCampaign& c = GetParam();
  autoplay::Autoplay::Options options;
  options.pilot = *autoplay::MissionPilot::style(c.style);
  options.carryOn = true;  // every mission measured, lost or won
  ASSERT_TRUE(engine.loadNow("Splash"));
  options.print = [this](std::string_view line) { printed.emplace_back(line); };
  bot = std::make_unique<autoplay::Autoplay>(engine, options);
  bot->start();
  // The health the player has in the last frame of each mission's last try.
  std::vector<int32_t> health;
  int32_t now = 0;
  for (int frame = 0; !bot->finished() && frame < 1200000; ++frame) {
    engine.frame(c.dt);
    if (PlayerHealth* h = PlayerHealth::PH.get(); h && engine.scene() && engine.scene()->name().rfind("GamePlay", 0) == 0)
      now = h->Playerhealth;
    if (bot->results().size() > health.size()) health.push_back(now);
  }
  ASSERT_TRUE(bot->finished());
  ASSERT_EQ(bot->results().size(), 30u) << testing::PrintToString(printed);
  int won = 0;
  for (const autoplay::MissionResult& r : bot->results()) {
    const int32_t left = health[r.mission - 1];
    std::printf("%s %d fps, mission %2d: %s, tries %d, health %3d, spare %5.1f s\n", c.style,
                static_cast<int>(std::lround(1.0f / c.dt)), r.mission, r.won ? "won " : "lost", r.tries, r.won ? left : 0,
                r.won ? r.spare() : 0.0);
    SCOPED_TRACE("mission " + std::to_string(r.mission));
    won += r.won;
    if (r.mission <= c.allOfTheFirst) {
      EXPECT_TRUE(r.won && r.tries == 1);
    }
    if (!r.won) continue;
    if (c.leastHealth) {
      EXPECT_GE(left, c.leastHealth) << "the health left";
    }
    if (c.leastSpare > 0) {
      EXPECT_GE(r.spare(), c.leastSpare) << "the seconds to spare";
    }
  }
  EXPECT_GE(won, c.atLeastWon);
  EXPECT_LE(won, c.atMostWon);
  if (c.spareFalls) {
    std::optional<double> first = autoplay::medianSpare(bot->results(), 1, 10);
    std::optional<double> middle = autoplay::medianSpare(bot->results(), 11, 20);
    std::optional<double> last = autoplay::medianSpare(bot->results(), 21, 30);
    ASSERT_TRUE(first && middle && last);
    EXPECT_GT(*first, *middle);
    EXPECT_GT(*middle, *last);
  }
  if (c.sawtooth) {
    for (int first : {7, 13, 19, 25})
      EXPECT_GT(health[first - 1], health[first - 2]) << "mission " << first << " against " << first - 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CampaignByStyle,
    ::testing::Values(StyleOverTheCampaign{"perfect", 1.0f / 60.0f, 30, 30, 30, 0, 0.0, true, false},
                      StyleOverTheCampaign{"human", 1.0f / 60.0f, 30, 30, 30, 15, 5.0, true, true},
                      StyleOverTheCampaign{"human", 1.0f / 30.0f, 30, 30, 30, 15, 5.0, false, false},
                      StyleOverTheCampaign{"casual", 1.0f / 60.0f, 24, 30, 5, 0, 0.0, false, false},
                      StyleOverTheCampaign{"pacifist", 1.0f / 60.0f, 0, 10, 0, 0, 0.0, false, false}),
    [](const ::testing::TestParamInfo<StyleOverTheCampaign>& info) {
      return std::string(info.param.style) + std::to_string(static_cast<int>(std::lround(1.0f / info.param.dt)));
    });

// The newcomer's pace, through the real screens, with nothing to go by but the objective mark: every mission's
// route (what the other styles walk) is taken out of the scene as it loads.
TEST_F(FullGame, TheCasualBotWinsTheFirstFiveMissionsByTheObjectiveMarkAlone) {
  ASSERT_TRUE(engine.loadNow("Splash"));
  autoplay::Autoplay::Options options;
  options.pilot = *autoplay::MissionPilot::style("casual");
  options.lastMission = 5;
  options.print = [this](std::string_view line) { printed.emplace_back(line); };
  bot = std::make_unique<autoplay::Autoplay>(engine, options);
  bot->start();
  int routesTaken = 0;
  for (int frame = 0; !bot->finished() && frame < 600000; ++frame) {
    if (Ref<GameObject> missions = engine.scene()->find("/Missions"))
      for (GameObject* group : missions->transform().children())
        if (Ref<GameObject> route = group->transform().find("Route"); route && !route->destroyed()) {
          engine.scene()->destroy(*route);
          ++routesTaken;
        }
    engine.frame(1.0f / 60.0f);
  }
  ASSERT_TRUE(bot->finished());
  EXPECT_GE(routesTaken, 5 * 17) << "every gameplay scene load lost its routes";
  ASSERT_EQ(bot->results().size(), 5u) << testing::PrintToString(printed);
  for (const autoplay::MissionResult& r : bot->results()) {
    SCOPED_TRACE("mission " + std::to_string(r.mission));
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.tries, 1);
    EXPECT_LT(r.seconds, r.countdown);
  }
}

TEST_F(FullGame, AMissionLostOnTimeIsTriedTwiceMoreThenTheRunStopsWithTheRestLocked) {
  autoplay::Autoplay::Options options;
  options.lastMission = 2;
  options.pilot.walk = false;  // the player stands at the start until the countdown runs out
  play(options);
  ASSERT_TRUE(bot->finished());
  ASSERT_EQ(bot->results().size(), 1u);
  const autoplay::MissionResult& r = bot->results().front();
  EXPECT_EQ(r.mission, 1);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.tries, 3);
  EXPECT_GT(r.seconds, r.countdown) << "lost on time";
  EXPECT_EQ(bot->retries(), 2);
  EXPECT_FALSE(bot->allWon());
  EXPECT_EQ(store.readInt(keys::levelKey(2)), 0);
  EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                          [](const std::string& l) { return l.find("mission 1 lost after") != std::string::npos; }),
            2);
  EXPECT_NE(std::find(printed.begin(), printed.end(), "mission 1: lost, tries 3, score 0, " +
                                                          fmt::format("{:.1f}", r.seconds) + " s, kills 0"),
            printed.end());
  EXPECT_EQ(printed[printed.size() - 2].rfind("autoplay: 0 of 2 missions won, 2 retries", 0), 0u)
      << testing::PrintToString(printed);
}

TEST_F(FullGame, TheSoakPlaysRoundAfterRoundPausingInEveryMissionAndDyingInEveryThird) {
  autoplay::Autoplay::Options options;
  options.lastMission = 6;
  options.rounds = 2;
  options.soak = true;
  play(options);
  ASSERT_TRUE(bot->finished());
  EXPECT_TRUE(bot->allWon()) << testing::PrintToString(printed);
  ASSERT_EQ(bot->results().size(), 12u) << testing::PrintToString(printed);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(bot->results()[i].mission, static_cast<int>(i % 6) + 1);
  // Every try of a mission opened the pause screen once and came back from it.
  EXPECT_EQ(bot->pauses(), 12 + bot->retries());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  // Missions 3 and 6 of each round were first played standing in the fire: each such death is a continue or a
  // game over followed by another try.
  EXPECT_GE(bot->continues() + bot->retries(), 4) << testing::PrintToString(printed);
  EXPECT_GE(bot->continues(), 1) << "a death offered the continue and the bot took it";
  std::vector<std::string> rounds;
  for (const std::string& line : printed)
    if (line.rfind("round ", 0) == 0) rounds.push_back(line);
  ASSERT_EQ(rounds.size(), 2u) << testing::PrintToString(printed);
  EXPECT_EQ(rounds[0].rfind("round 1 of 2: 6 of 6 missions won, ", 0), 0u) << rounds[0];
  EXPECT_EQ(rounds[1].rfind("round 2 of 2: 6 of 6 missions won, ", 0), 0u) << rounds[1];
  EXPECT_NE(rounds[1].find(" MiB"), std::string::npos) << rounds[1];
  EXPECT_EQ(printed[printed.size() - 2].rfind("autoplay: 12 of 12 missions won", 0), 0u)
      << testing::PrintToString(printed);
}

}  // namespace
}  // namespace bs::test
