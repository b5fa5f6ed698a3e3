// The completion screen banks the mission's score once per visit, however long it stays up; both result screens
// lead back to the mission selection, the garage or the menu.
#include "flow/garage.h"
#include "flow/mission_report.h"
#include "flow/progress_keys.h"
#include "flow/result_screens.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

class CompleteTest : public FlowTest {
 protected:
  // Both labels start as 0, so one the screen never writes can be recognised. Fields a test wants
  // different must be changed before play().
  Complete& completionScreen() {
    Complete& c = object("Complete").add<Complete>();
    c.total = &label("Total", "0");
    c.finalscore = &label("Final", "0");
    return c;
  }
};

// before is what the store holds on entry and grandtotal the cash expected after banking. total is
// the text for this mission's score plus bonus, finalscore the text for the new cash.
struct BankCase {
  const char* what;
  std::map<std::string, int32_t> before;
  int32_t grandtotal;
  std::string total, finalscore;
};

TEST_F(CompleteTest, BanksScorePlusBonusOnceAndHoldsItOverManyFrames) {
  // The bonus is 1000: a score of 250 makes 1250 for the mission, and 1000 + 1250 makes 2250 in
  // cash. In the last case 2147483000 + 1500 would pass the int32 limit, so the cash is cut while
  // the mission's own label still says 1500.
  const BankCase cases[] = {
      {"a fresh store and a score of 0", {}, 1000, "1000", "1000"},
      {"cash 1000 and a score of 250", {{keys::kGrandTotal, 1000}, {keys::kTotalScore, 250}}, 2250, "1250", "2250"},
      {"cash near the int32 limit stops there", {{keys::kGrandTotal, 2147483000}, {keys::kTotalScore, 500}},
       2147483647, "1500", "2147483647"},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Complete::totalsum is not reset between cases and still holds the previous case's cash, so
    // each new screen has to set it afresh from the store.
    store = MemoryStore();
    for (const auto& [key, value] : c.before) store.writeInt(key, value);
    freshScene();
    Complete& screen = completionScreen();
    play();
    // The values must be right after the first frame and stay so for 600 frames, about 9.4 s.
    // Banking repeated per frame would already fail at frame 2.
    for (int frame = 1; frame <= 600; ++frame) {
      step();
      ASSERT_EQ(store.readInt(keys::kGrandTotal), c.grandtotal) << "frame " << frame;
      ASSERT_EQ(screen.total->text, c.total) << "frame " << frame;
      ASSERT_EQ(screen.finalscore->text, c.finalscore) << "frame " << frame;
    }
    EXPECT_EQ(Complete::totalsum, c.grandtotal);
  }
}

struct ReportCase {
  const char* what;
  MissionTally tally;
  std::string accuracy, timeLeft, health;
};

// The figures beside the cash, as the player reads them; the score is the one the goal kept, without the bonus.
TEST_F(CompleteTest, TheReportTellsTheMissionsKillsAccuracyTimeAndHealth) {
  // Accuracy is cut to whole percent: 2 of 3 gives 66, and 37 of 400, which is 9.25, gives 9. With
  // no shot there is nothing to divide by, so a dash is shown, as for a time or health without a
  // value.
  const ReportCase cases[] = {
      {"two of three shots hit, rounded down", {4, 3, 2, 29.9f, 88}, "66 %", "29 S", "88"},
      {"every shot hit, the clock nearly out", {1, 1, 1, 0.4f, 2}, "100 %", "0 S", "2"},
      {"no shot fired, no countdown, no health", {0, 0, 0, std::nullopt, std::nullopt}, "-", "-", "-"},
      {"health below 0 is none left", {8, 400, 37, 12.0f, -6}, "9 %", "12 S", "0"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.what);
    store = MemoryStore();
    store.writeInt(keys::kTotalScore, 250);
    freshScene();
    MissionReport& report = object("Report").add<MissionReport>();
    report.score = &label("Score", "");
    report.kills = &label("Kills", "");
    report.accuracy = &label("Accuracy", "");
    report.timeLeft = &label("TimeLeft", "");
    report.health = &label("Health", "");
    MissionTally::won = c.tally;
    play();
    step();
    EXPECT_EQ(report.score->text, "250");
    EXPECT_EQ(report.kills->text, std::to_string(c.tally.kills));
    EXPECT_EQ(report.accuracy->text, c.accuracy);
    EXPECT_EQ(report.timeLeft->text, c.timeLeft);
    EXPECT_EQ(report.health->text, c.health);
  }
  // The tally is static and the fixture does not reset it, so it is cleared here for the tests
  // that follow.
  MissionTally::reset();
}

TEST_F(CompleteTest, EachVisitBanksTheScoreTheGoalHasJustStored) {
  store.writeInt(keys::kTotalScore, 300);
  completionScreen();
  play();
  step(5);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 1300);
  store.writeInt(keys::kTotalScore, 150);  // the next mission's goal
  // The new scene keeps the store, so the second visit adds to the first: 300 + 1000 gives 1300,
  // and another 150 + 1000 gives 2450.
  freshScene();
  completionScreen();
  play();
  step(5);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 2450);
}

TEST_F(CompleteTest, FreeCashGrantedWhileTheScreenIsUpSurvivesItsPerFrameWrite) {
  store.writeInt(keys::kTotalScore, 250);
  completionScreen();
  Garage& garage = object("Garage").add<Garage>();
  garage.cash = &label("Cash");
  play();
  step();
  // The screen writes Complete::totalsum to the store in each frame, so the grant has to raise
  // that total as well as the stored cash. If it raised only the store, the next frame would put
  // 1250 back and the 500 would be lost.
  press(garage, "ShowAdd");
  step(10);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 1750);
  EXPECT_EQ(Complete::totalsum, 1750);
}

TEST_F(CompleteTest, ALabelLeftEmptyStillBanks) {
  store.writeInt(keys::kTotalScore, 250);
  Complete& screen = completionScreen();
  // Each frame's callback ends at this missing label, so the final label is never reached and
  // keeps its 0. Three stopped frames still bank only once: 250 + 1000.
  screen.total = nullptr;
  play();
  step(3);
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 1250) << "the write comes before the labels";
  EXPECT_EQ(screen.finalscore->text, "0");
  EXPECT_EQ(engine.stoppedCallbacks(), 3u) << "one line a frame";
}

TEST_F(CompleteTest, TheGameOverScreenTouchesNothingAndBothScreensShareTheWaysOut) {
  const std::pair<const char*, const char*> waysOut[] = {
      {"missions", "LevelSelection"}, {"gunshop", "Garage"}, {"home", "MainMenu"}};
  for (bool completed : {true, false}) {
    for (const auto& [handler, scene] : waysOut) {
      SCOPED_TRACE(std::string(completed ? "Complete." : "GameOver.") + handler);
      store = MemoryStore();
      loads.clear();
      freshScene();
      // The casts give both arms of the conditional the common type Component&, which is all
      // press() needs to find the handler by name.
      Component& screen = completed ? static_cast<Component&>(completionScreen())
                                    : static_cast<Component&>(object("GameOver").add<GameOver>());
      play();
      step(30);
      // Only the game over screen is held to an empty store, since the completion screen banks its
      // bonus even with a score of 0.
      if (!completed) {
        EXPECT_TRUE(store.values().empty());
      }
      press(screen, handler);
      step();
      EXPECT_EQ(loads, (std::vector<Load>{{scene, now()}}));
    }
  }
}

TEST_F(CompleteTest, TheSocialPageOpensFromBothScreens) {
  // Neither screen has been woken by play(), so the handlers must work without a start, using the
  // pages SetUp has installed.
  press(completionScreen(), "fb");
  press(object("GameOver").add<GameOver>(), "fb");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://studio.test/social", "https://studio.test/social"}));
}

}  // namespace
}  // namespace bs::test
