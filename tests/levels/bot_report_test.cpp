// The bot's report of each mission says what the completion screen said: the seconds and health left and the
// accuracy as the screen showed them, the shots and hits of the mission's tally, and the stars the goal kept.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/report.h"
#include "levels_fixture.h"
#include "missions/mission_tally.h"
#include "missions/stars.h"
#include "platform/content/document.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

struct Shown {
  std::string timeLeft, health, accuracy;
  int32_t shots = 0, hits = 0;
  StarSet kept = 0;
};

class BotReport : public ::testing::Test, public ShippedGame {
 protected:
  std::string label(const std::string& name) { return scene().find("/Canvas/" + name)->get<Text>()->text; }
};

TEST_F(BotReport, EachMissionsFiguresAreTheOnesItsCompletionScreenShowed) {
  ASSERT_TRUE(engine.loadNow("Splash"));
  autoplay::Autoplay::Options options;
  options.pilot = *autoplay::MissionPilot::style("human");
  options.lastMission = 6;
  options.print = [](std::string_view) {};
  autoplay::Autoplay bot(engine, options);
  bot.start();
  std::map<int, Shown> shown;
  std::string last;  // the scene that ran the frame before
  bool read = false;
  for (int frame = 0; !bot.finished() && frame < 600000; ++frame) {
    std::string before = scene().name();
    engine.frame(1.0f / 60.0f);
    if (before != last) read = false;
    last = before;
    // The screen's first frame is over once the same scene has run a frame: its labels are up.
    if (!read && before == "GameComplete" && scene().name() == before) {
      read = true;
      int mission = MissionTally::won.mission;
      shown[mission] = {label("TimeLeft"), label("Health"), label("Accuracy"), MissionTally::won.shots,
                        MissionTally::won.hits, starsKept(store, mission)};
    }
  }
  ASSERT_TRUE(bot.finished());
  ASSERT_EQ(bot.results().size(), 6u);
  content::Document json = content::parseDocument("report", autoplay::reportJson(bot.results(), "human"));
  EXPECT_EQ(json.root["bot"], "human");
  ASSERT_EQ(json.root["missions"].size(), 6u);
  std::string table = autoplay::reportTable(bot.results());
  for (std::size_t i = 0; i < bot.results().size(); ++i) {
    const autoplay::MissionResult& r = bot.results()[i];
    SCOPED_TRACE("mission " + std::to_string(r.mission));
    ASSERT_TRUE(r.won);
    ASSERT_TRUE(shown.count(r.mission)) << "its completion screen was seen";
    const Shown& s = shown[r.mission];
    const content::Json& row = json.root["missions"][i];
    EXPECT_EQ(row["mission"], r.mission);
    EXPECT_EQ(row["won"], true);
    EXPECT_EQ(row["tries"], r.tries);
    EXPECT_EQ(fmt::format("{} S", row["timeLeft"].get<int>()), s.timeLeft);
    EXPECT_EQ(std::to_string(row["health"].get<int>()), s.health);
    EXPECT_EQ(fmt::format("{} %", row["accuracy"].get<int>()), s.accuracy);
    EXPECT_EQ(row["shots"], s.shots);
    EXPECT_EQ(row["hits"], s.hits);
    EXPECT_GT(s.shots, 0) << "the mission was fought";
    // A fresh store and one win each: the stars kept are the ones the run earned.
    StarSet reported = 0;
    for (const content::Json& name : row["stars"])
      for (const StarKind& k : kStarKinds)
        if (name == k.name) reported |= k.bit;
    EXPECT_EQ(reported, s.kept);
    EXPECT_EQ(r.stars, s.kept);
    // The table's row says the same.
    std::string stars;
    for (const StarKind& k : kStarKinds)
      if (s.kept & k.bit) stars += (stars.empty() ? "" : " ") + std::string(k.name);
    std::string line = fmt::format("{:>7}  {:>4}  {:>5}  {:>5}  {:>6}  {:>5}  {:>5}  {:>8}  {}\n", r.mission, "yes", r.tries,
                                   s.timeLeft, s.health, s.shots, s.hits, s.accuracy, stars.empty() ? "-" : stars);
    EXPECT_NE(table.find(line), std::string::npos) << line << table;
  }
  MissionTally::reset();
}

}  // namespace
}  // namespace bs::test
