// The countdown label, the time-out into the game-over scene, and the score that each gameplay scene clears.
#include <limits>

#include "mission_fixture.h"
#include "missions/timescript.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Steps a countdown by chosen frame times and checks the label's text, the recorded scene loads
// and the master volume. The fixture hands the label to the countdown before play(), so tests set
// timeLeft afterwards, between steps. Score and kill count are statics that outlive a scene, so
// the score tests plant values in them or count kills directly.
class CountdownTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    GameObject& canvas = object("Canvas");
    label = &object("TimeLabel", &canvas).add<Text>();
    countdown = &add<timescript>(object("Countdown"), "timescript");
    countdown->text = label;
    play();
  }
  Text* label = nullptr;
  timescript* countdown = nullptr;
};

TEST_F(CountdownTest, TheFirstFrameShowsThreeHundred) {
  EXPECT_EQ(countdown->timeLeft, 300.0f) << "the default a scene gets when the designer sets none";
  // 300 - 1/60 is about 299.98, which rounds back to 300.
  step(1, 1.0f / 60.0f);
  EXPECT_EQ(label->text, "Time Left:300");
  EXPECT_TRUE(loads.empty());
}

struct Frame {
  float before;
  float dt;
  const char* shown;
  // Decided by the unrounded remainder, not the text: 0.3 - 0.7 = -0.4 shows "0" and ends the run,
  // while 0.5 - 0.5 = 0 shows "0" and does not.
  bool timesOut;
};

// Halves go to the even neighbour; a negative remainder that rounds to zero shows "0".
const Frame kFrames[] = {
    {3.0f, 0.5f, "Time Left:2", false},    // 2.5
    {4.0f, 0.5f, "Time Left:4", false},    // 3.5
    {2.0f, 0.5f, "Time Left:2", false},    // 1.5
    {1.0f, 0.5f, "Time Left:0", false},    // 0.5
    {0.7f, 0.5f, "Time Left:0", false},    // 0.2
    {10.7f, 0.5f, "Time Left:10", false},  // 10.2
    {0.5f, 0.5f, "Time Left:0", false},    // exactly 0 does not end the run
    {0.3f, 0.7f, "Time Left:0", true},     // -0.4
    {0.0f, 0.5f, "Time Left:0", true},     // -0.5
    {-1.0f, 0.5f, "Time Left:-2", true},   // -1.5
    {-2.0f, 0.7f, "Time Left:-3", true},   // -2.7
};

TEST_F(CountdownTest, TheLabelShowsTheRoundedRemainderAndBelowZeroTheRunEnds) {
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(std::to_string(f.before) + " - " + std::to_string(f.dt));
    // All rows share one scene, so a load left by the row before would count against this one.
    loads.clear();
    // Muted first, so that a volume of 1 afterwards can only come from the time-out.
    engine.setMasterVolume(0.0f);
    countdown->timeLeft = f.before;
    step(1, f.dt);
    EXPECT_EQ(label->text, f.shown);
    EXPECT_EQ(loads, f.timesOut ? std::vector<std::string>{"GameOver"} : std::vector<std::string>{});
    EXPECT_EQ(engine.masterVolume(), f.timesOut ? 1.0f : 0.0f);
  }
}

TEST_F(CountdownTest, ExactlyZeroHoldsUntilTheNextFrameTakesItBelow) {
  countdown->timeLeft = 0.5f;
  step(1, 0.5f);
  EXPECT_EQ(countdown->timeLeft, 0.0f);
  EXPECT_TRUE(loads.empty());
  step(1, 0.5f);
  EXPECT_EQ(label->text, "Time Left:0");
  EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
}

TEST_F(CountdownTest, TheTimeOutRepeatsEveryFrameUntilTheSceneChanges) {
  countdown->timeLeft = 0.01f;
  step(3, 0.02f);  // the loader here never builds the scene, so the countdown keeps asking
  EXPECT_EQ(loads, (std::vector<std::string>{"GameOver", "GameOver", "GameOver"}));
}

TEST_F(CountdownTest, AFrozenGameHoldsTheCountdown) {
  countdown->timeLeft = 0.25f;
  step();
  // Taken after one running frame, so the frozen frames are compared with a label already written.
  std::string shown = label->text;
  float left = countdown->timeLeft;
  engine.setTimeScale(0.0f);
  step(500);
  EXPECT_EQ(label->text, shown);
  EXPECT_EQ(countdown->timeLeft, left);
  EXPECT_TRUE(loads.empty());
}

TEST_F(CountdownTest, HugeRemaindersStillShowTheirWholeNumber) {
  // 3e9 is beyond the 32-bit limit of 2147483647, so rounding through an int32_t would break the
  // text.
  EXPECT_EQ(timescript::label(3e9f), "Time Left:3000000000");
  EXPECT_EQ(timescript::label(-3e9f), "Time Left:-3000000000");
}

class ScoreTest : public MissionTest {};

TEST_F(ScoreTest, AGameplaySceneStartsTheScoreAndTheKillCountFromZero) {
  // Non-zero leftovers, so the zeros below prove that the scene's start cleared them.
  kills::score = 350;
  kills::killcount = 5;  // a mission before, won or lost
  add(object("Score"), "kills");
  play();
  step();
  EXPECT_EQ(kills::score, 0);
  EXPECT_EQ(kills::killcount, 0);
}

TEST_F(ScoreTest, EachKillIsFiftyPointsAndOneOnTheCount) {
  // Neither counter is set here, so both must be zero on entry.
  kills::countKill();
  kills::countKill();
  EXPECT_EQ(kills::score, 100);
  EXPECT_EQ(kills::killcount, 2);
}

TEST_F(ScoreTest, TheScoreStopsAtTheLimitInsteadOfTurningNegative) {
  // Ten below the limit, so adding 50 would overflow by 40.
  kills::score = std::numeric_limits<int32_t>::max() - 10;
  kills::countKill();
  EXPECT_EQ(kills::score, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace bs::test
