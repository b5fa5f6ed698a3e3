// What crosses the frame's input seam is rounded to whole units before anything reads it: the frame time to the
// microsecond and held steady under a jittering clock, the look to 1/100 of a degree without losing a slow turn,
// the walk and the pointer to their grain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine_fixture.h"
#include "platform/input/input.h"
#include "platform/input/seam_units.h"
#include "platform/math/random.h"
#include "platform/render/pointer.h"

namespace bs::test {
namespace {

// A clock's measure of each frame, and how many changes of the frame time a minute of it may cost a replay.
struct Clocked {
  const char* name;
  std::function<float(int frame, Random& r)> measure;
  int mostChanges;
};

const Clocked kClocks[] = {
    {"ASteadySixtyAFrame", [](int, Random&) { return 1.0f / 60; }, 2},
    {"ADesktopsJitterOfAThirdOfAMillisecond",
     [](int, Random& r) { return 1.0f / 60 + static_cast<float>(r.rangeInt(-300, 301)) * 1e-6f; }, 60},
    {"ABrowsersTenthsOfAMillisecond",
     [](int, Random& r) { return 1.0f / 60 + static_cast<float>(r.rangeInt(-3, 4)) * 1e-4f; }, 60},
    {"SixtyThenThirtyAFrame", [](int frame, Random&) { return frame < 1800 ? 1.0f / 60 : 1.0f / 30; }, 6},
    {"AStallOfAQuarterSecondEverySecond", [](int frame, Random&) { return frame % 60 == 59 ? 0.25f : 1.0f / 60; },
     3 * 60},
};

class FrameTimes : public ::testing::TestWithParam<Clocked> {};

TEST_P(FrameTimes, KeepTheGamesClockWithinThreeMillisecondsOfTheWallsAndChangeSeldom) {
  const Clocked& c = GetParam();
  seam::FrameTime frameTime;
  Random r(11);
  double wall = 0, game = 0;
  uint32_t last = 0;
  int changes = 0;
  for (int frame = 0; frame < 3600; ++frame) {
    float measured = c.measure(frame, r);
    uint32_t micros = frameTime.next(measured);
    wall += static_cast<double>(measured) * 1e6;
    game += micros;
    ASSERT_LE(std::fabs(wall - game), seam::kSteadyWithinMicros + 1) << "frame " << frame;
    if (frame > 0 && micros != last) ++changes;
    last = micros;
  }
  EXPECT_LE(changes, c.mostChanges);
}

INSTANTIATE_TEST_SUITE_P(Clocks, FrameTimes, ::testing::ValuesIn(kClocks),
                         [](const ::testing::TestParamInfo<Clocked>& i) { return std::string(i.param.name); });

TEST(FrameTime, ARateThatChangesIsFollowedWithinAFrameOrTwo) {
  seam::FrameTime frameTime;
  for (int frame = 0; frame < 600; ++frame) frameTime.next(1.0f / 60);
  std::vector<uint32_t> after;
  for (int frame = 0; frame < 4; ++frame) after.push_back(frameTime.next(1.0f / 30));
  EXPECT_EQ(after[2], 33333u);
  EXPECT_EQ(after[3], 33333u);
}

TEST(FrameTime, AFrameLongerThanASecondIsCutToOneAndItsRestDropped) {
  seam::FrameTime frameTime;
  frameTime.next(1.0f / 60);
  EXPECT_EQ(frameTime.next(5.0f), seam::kLongestFrameMicros);
  EXPECT_NEAR(frameTime.next(1.0f / 60), 16667, 1) << "not four more seconds owed";
}

using Seam = EngineTest;

TEST_F(Seam, TheFramesLookWalkAndPointerAreWholeUnitsBeforeTheGameReadsThem) {
  input().look = {1.23456f, -0.0004f};
  input().move = {0.70710678f, 0.12345f};
  pointerPosition() = {0.123456f, 0.987654f};
  step();
  EXPECT_EQ(input().look.x, 1.23f);
  EXPECT_EQ(input().look.y, 0.0f);
  EXPECT_EQ(input().move.x, seam::fromUnits(707, seam::kWalkPerDeflection));
  EXPECT_EQ(input().move.y, seam::fromUnits(123, seam::kWalkPerDeflection));
  EXPECT_EQ(pointerPosition().x, seam::fromUnits(1235, seam::kPointerPerPicture));
  EXPECT_EQ(pointerPosition().y, seam::fromUnits(9877, seam::kPointerPerPicture));
  EXPECT_EQ(engine.clock().unscaledDeltaTime, seam::secondsOf(16667));
  input() = PlayerInput{};
  pointerPosition() = {0.5f, 0.5f};
}

TEST_F(Seam, ASlowSteadyTurnTurnsAsFarAsItAsked) {
  // Four ten-thousandths of a degree a frame, under half the look's unit: rounded alone every frame would be 0.
  double turned = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    input().look = {0.0004f, 0};
    step();
    turned += input().look.x;
  }
  EXPECT_NEAR(turned, 0.4, 1.0 / seam::kLookPerDegree);
  input() = PlayerInput{};
}

}  // namespace
}  // namespace bs::test
