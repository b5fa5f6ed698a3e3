// Personal bests on the screens and watching them, in the shipped game: the bot wins mission 1 through the real
// screens with a replay session running, the completion screen tells of a new best, the level-selection screen
// shows it under mission 1's button, and a tap there plays the best run to its end, then comes back to the
// level-selection screen with the player's store as it was (but for the one more visit the screen counts).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/replay/session.h"
#include "bot_run.h"
#include "flow/personal_best.h"
#include "levels/levels_fixture.h"
#include "platform/content/statics.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

class WatchingBests : public ::testing::Test, public ShippedGame {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_session_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    session = std::make_unique<replay::Session>(engine, "local", replay::Session::Runs{}, dir + "/bests");
    ASSERT_TRUE(botWinsMissionOne(engine, [] { return kDt; }));
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  std::string text(const std::string& path) { return scene().find(path)->get<Text>()->text; }
  std::map<std::string, int32_t> keysNow() {
    std::map<std::string, int32_t> out;
    for (const std::string& k : keys::all()) out[k] = store.readInt(k);
    return out;
  }

  static constexpr int kAfterTheIntro = 1600;  // frames into mission 1: 32 s, its 30-second intro over
  std::string dir;
  std::unique_ptr<replay::Session> session;
};

TEST_F(WatchingBests, TheCompletionScreenTellsOfANewBestAndTheMissionButtonShowsIt) {
  ASSERT_EQ(scene().name(), "GameComplete");
  EXPECT_EQ(text("/Canvas/Best"), "NEW BEST!  CLICK TO WATCH") << "on the desktop";
  engine.setDevice({.canQuit = false, .touch = true});
  ASSERT_TRUE(engine.loadNow("GameComplete"));
  engine.frame(kDt);
  EXPECT_EQ(text("/Canvas/Best"), "NEW BEST!  TAP TO WATCH") << "on a phone";
  engine.setDevice({});
  ASSERT_TRUE(engine.loadNow("GameComplete"));
  std::optional<ShownBest> best = session->best(1);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->score, store.readInt(keys::kTotalScore));
  EXPECT_GT(best->timeLeft, 0);
  EXPECT_FALSE(session->best(2)) << "mission 2 was never played";

  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  engine.frame(kDt);
  EXPECT_EQ(text("/Canvas/Missions/Mission1/Best"), bestLine(*best));
  EXPECT_FALSE(scene().find("/Canvas/Missions/Mission2/Best")) << "no line where there is no best";
}

TEST_F(WatchingBests, ATapOnTheBestPlaysItToItsEndAndComesBackWithNothingOfThePlayersChanged) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  engine.frame(kDt);
  std::map<std::string, int32_t> before = keysNow();
  std::vector<int64_t> statics;
  for (const auto& [name, getter] : registeredStatics()) statics.push_back(getter());
  Random::State random = bs::random().state();

  Ref<Button> line = scene().find("/Canvas/Missions/Mission1/Best")->get<Button>();
  engine.post("finger", [line] { line->press(); });
  engine.frame(kDt);
  ASSERT_TRUE(session->watching());
  EXPECT_EQ(scene().name(), "GamePlay");
  // What a finger does while the replay plays is turned away.
  std::optional<PressResult> live;
  int frames = 0;
  for (; session->watching() && frames < 100000; ++frames) {
    if (frames == kAfterTheIntro) {
      Ref<Button> pause = scene().find("/PauseMenu/PauseButton")->get<Button>();
      engine.post("finger", [pause, &live] { live = pause->press(); });
    }
    engine.frame(kDt);
  }
  ASSERT_FALSE(session->watching());
  ASSERT_TRUE(session->lastWatched());
  EXPECT_EQ(session->lastWatched()->mission, 1);
  EXPECT_EQ(session->lastWatched()->failure, "");
  EXPECT_EQ(frames, static_cast<int>(replay::load(dir + "/bests/mission01.bsreplay").frames.size()));
  EXPECT_EQ(live, PressResult::TurnedAway);

  EXPECT_EQ(scene().name(), "LevelSelection");
  engine.frame(kDt);
  std::map<std::string, int32_t> after = keysNow();
  EXPECT_EQ(after[keys::kRateUs], before[keys::kRateUs] + 1) << "one more visit of the level-selection screen";
  after[keys::kRateUs] = before[keys::kRateUs];
  EXPECT_EQ(after, before);
  std::vector<int64_t> staticsAfter;
  for (const auto& [name, getter] : registeredStatics()) staticsAfter.push_back(getter());
  EXPECT_EQ(staticsAfter, statics);
  EXPECT_EQ(bs::random().state(), random);
}

// BACK on the viewer's controls (or Escape, or a pad's B) leaves the replay there and then: the level-selection
// screen again, the player's store as it was.
TEST_F(WatchingBests, LeavingAReplayHalfWayComesBackAsItsEndWould) {
  ASSERT_TRUE(engine.loadNow("LevelSelection"));
  engine.frame(kDt);
  std::map<std::string, int32_t> before = keysNow();
  Ref<Button> line = scene().find("/Canvas/Missions/Mission1/Best")->get<Button>();
  engine.post("finger", [line] { line->press(); });
  engine.frame(kDt);
  ASSERT_TRUE(session->watching());
  for (int i = 0; i < 300; ++i) engine.frame(kDt);
  session->pace().askToLeave();
  engine.frame(kDt);
  EXPECT_FALSE(session->watching());
  EXPECT_FALSE(session->pace().watching());
  EXPECT_EQ(scene().name(), "LevelSelection");
  engine.frame(kDt);
  std::map<std::string, int32_t> after = keysNow();
  after[keys::kRateUs] = before[keys::kRateUs];
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace bs::test
