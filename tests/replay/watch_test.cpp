// A run played live and watched again at the player's own pace, in the shipped game: the bot wins mission 1 through
// the real screens, its frames measured by a desktop's jittering clock and its aim turning by fractions of the
// look's unit, with a replay session recording. The best run it leaves then plays back, paused, slowed or sped up
// as the window's and the page's controls would set it, to the very end the live run had, recording nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/replay/session.h"
#include "app/window/shown_frame.h"
#include "bot_run.h"
#include "levels/levels_fixture.h"
#include "platform/math/random.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

constexpr float kShown = 1.0f / 60;  // the screen's frames, at a 60 Hz display

// A pace set along the way: at the shown frame `at`, the speed (an index into WatchPace::kSpeeds) or a pause.
struct PaceChange {
  int at;
  int speed;  // -1: toggle the pause instead
};

struct Paced {
  const char* name;
  std::vector<PaceChange> changes;
  double shownPerFrame;  // shown frames for each of the replay's frames, about
  int extraShown;        // shown frames on top (a pause)
};

const Paced kPaces[] = {
    {"AtTheSpeedItWasPlayed", {}, 1.2, 0},  // its frames were 1/50 s, the screen's 1/60 s
    {"AtFourTimesTheSpeed", {{0, 3}}, 0.3, 0},
    {"AtHalfTheSpeed", {{0, 0}}, 2.4, 0},
    {"PausedForTwoSecondsAndResumed", {{400, -1}, {520, -1}}, 1.2, 120},
    {"FasterThenSlowerThenPausedAtTheEnd", {{0, 2}, {300, 0}, {700, -1}, {760, -1}, {761, 1}}, 0, 0},
};

class Watching : public ::testing::TestWithParam<Paced>, public ShippedGame {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs_watch_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    session = std::make_unique<replay::Session>(
        engine, "local", [this](const replay::Replay&, const std::string&, bool) { ++runsRecorded; }, dir + "/bests");
    Random clock(5);
    ASSERT_TRUE(botWinsMissionOne(engine, [&] { return kDt + static_cast<float>(clock.rangeInt(-300, 301)) * 1e-6f; }));
    ASSERT_EQ(runsRecorded, 1);
    ASSERT_TRUE(engine.loadNow("LevelSelection"));
    engine.frame(kDt);
    best = replay::load(dir + "/bests/mission01.bsreplay");
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  std::map<std::string, int32_t> keysNow() {
    std::map<std::string, int32_t> out;
    for (const std::string& k : keys::all()) out[k] = store.readInt(k);
    return out;
  }

  std::string dir;
  std::unique_ptr<replay::Session> session;
  int runsRecorded = 0;
  replay::Replay best;
};

TEST_P(Watching, TheBestRunEndsAsTheLiveRunEndedAtAnyPace) {
  const Paced& c = GetParam();
  std::map<std::string, int32_t> before = keysNow();
  replay::WatchPace& pace = session->pace();
  session->watch(1);
  engine.frame(kDt);
  ASSERT_TRUE(session->watching());
  ASSERT_TRUE(pace.watching());

  int shown = 0;
  int64_t framesWhilePaused = 0;
  for (; session->watching() && shown < 100000; ++shown) {
    for (const PaceChange& change : c.changes)
      if (change.at == shown) change.speed < 0 ? pace.togglePause() : pace.setSpeed(change.speed);
    int64_t framesBefore = engine.clock().frameCount;
    bool paused = pace.paused();
    float covered = runShownFrame(engine, &pace, kShown);
    if (paused) {
      framesWhilePaused += engine.clock().frameCount - framesBefore;
      EXPECT_EQ(covered, 0) << "nothing moves in a paused picture";
    }
  }
  ASSERT_FALSE(session->watching());
  ASSERT_TRUE(session->lastWatched());
  EXPECT_EQ(session->lastWatched()->failure, "");
  EXPECT_EQ(session->lastWatched()->outcome, best.outcome) << "the end the live run had";
  EXPECT_EQ(framesWhilePaused, 0);
  if (c.shownPerFrame > 0) {
    EXPECT_NEAR(shown, c.shownPerFrame * static_cast<double>(best.frames.size()) + c.extraShown, 3 + c.extraShown / 60)
        << "the replay's own frames, " << replay::WatchPace::kSpeeds[pace.speed()] << " of them a frame shown";
  }

  EXPECT_EQ(scene().name(), "LevelSelection");
  EXPECT_EQ(runsRecorded, 1) << "a watched replay is not recorded again";
  std::map<std::string, int32_t> after = keysNow();
  after[keys::kRateUs] = before[keys::kRateUs];  // the level-selection screen counts one more visit
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Paces, Watching, ::testing::ValuesIn(kPaces),
                         [](const ::testing::TestParamInfo<Paced>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bs::test
