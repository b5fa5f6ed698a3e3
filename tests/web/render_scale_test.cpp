// The phone build's render scale against a simulated phone: a frame costs a fixed part (the game, the browser) and
// a part for each pixel drawn, and a 60 Hz display shows it at the next refresh after it is done (a frame that
// misses one waits for the next). The scale must end where the frames hold the rate, and no blurrier than the
// pixels that the rate allows.
#include "app/web/render_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace bs::web {
namespace {

constexpr double kWidth = 844 * 3, kHeight = 390 * 3;  // the phone profile's screen in device pixels
constexpr double kRefresh = 1.0 / 60;

struct Phone {
  std::string what;
  double fixedMs;         // a frame's cost whatever its size
  double msPerMegapixel;  // and for each million pixels drawn
  bool vsync;             // shown at the display's refreshes, or as soon as it is done
  double spikeMs = 0;     // more for every twentieth frame (the game's busier frames, the browser's own work)
};

constexpr int kSpikeEvery = 20;

double pixels(const RenderScale& s) { return kWidth * kHeight * s.scale() * s.scale(); }

double frameSeconds(const Phone& phone, double drawnPixels, bool spiked = false) {
  double cost = (phone.fixedMs + phone.msPerMegapixel * drawnPixels / 1e6 + (spiked ? phone.spikeMs : 0)) / 1000;
  return phone.vsync ? std::ceil(cost / kRefresh - 1e-9) * kRefresh : cost;
}

// `seconds` of frames as the phone gives them at the scale's current size.
void play(RenderScale& scale, const Phone& phone, double seconds) {
  int n = 0;
  for (double t = 0; t < seconds;) {
    double f = frameSeconds(phone, pixels(scale), ++n % kSpikeEvery == 0);
    scale.frame(f);
    t += f;
  }
}

// The largest scale at which every frame is done within one refresh: what the scale should find, no more blurry.
double sharpestHolding(const Phone& phone, const RenderScale& fresh) {
  double most = (1000 * kRefresh - phone.fixedMs - phone.spikeMs) / phone.msPerMegapixel * 1e6;
  if (most <= 0) return fresh.floor();
  return std::clamp(std::sqrt(most / (kWidth * kHeight)), fresh.floor(), fresh.scale());
}

class RenderScaleOnAPhone : public testing::TestWithParam<Phone> {};

TEST_P(RenderScaleOnAPhone, EndsAtTheSharpestPictureThatHoldsTheRate) {
  const Phone& phone = GetParam();
  RenderScale scale;
  scale.screen(kWidth, kHeight);
  double sharpest = sharpestHolding(phone, scale);
  play(scale, phone, 20);
  double settled = scale.scale();
  double rate = 1 / frameSeconds(phone, pixels(scale));
  if (settled > scale.floor()) {
    EXPECT_GE(rate, RenderScale::kWanted) << "scale " << settled;
    if (phone.vsync) {
      EXPECT_LE(frameSeconds(phone, pixels(scale), true), kRefresh + 1e-9) << "no frame misses its refresh";
    }
  }
  // Within one smallest step of the sharpest scale that holds, and never below the floor.
  EXPECT_GE(settled, sharpest * std::sqrt(RenderScale::kMostKept) - 1e-9) << "sharpest holding " << sharpest;
  EXPECT_GE(settled, scale.floor());
  play(scale, phone, 20);
  EXPECT_EQ(scale.scale(), settled) << "once the rate holds, the scale stays";
}

INSTANTIATE_TEST_SUITE_P(
    Phones, RenderScaleOnAPhone,
    testing::Values(Phone{"a light scene stays at the pixel budget", 2, 4, true},
                    Phone{"drawing bound, every missed refresh waits for the next", 2, 20, true},
                    Phone{"drawing bound, shown as soon as done", 2, 20, false},
                    Phone{"just short of the rate at the budget", 2, 9.5, true},
                    Phone{"mostly the fixed part", 10, 6, true},
                    // At the budget, three frames a second run 2 ms over their refresh: the rate without its
                    // slowest frames holds, the picture stutters.
                    Phone{"every twentieth frame runs over its refresh", 2, 8, true, 4},
                    Phone{"slower than the rate even at the floor", 20, 10, true},
                    Phone{"a very slow phone, shown as soon as done", 4, 120, false}),
    [](const testing::TestParamInfo<Phone>& info) {
      std::string name;
      for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(RenderScale, StartsAtThePixelBudgetOrTheWholeScreenIfSmaller) {
  struct Case {
    double width, height, scale;
  } cases[] = {
      {2532, 1170, std::sqrt(RenderScale::kStartPixels / (2532.0 * 1170))},  // the phone profile: 0.735
      {1280, 720, 1.0},                                                     // under the budget: every pixel
      {3840, 2160, std::sqrt(RenderScale::kStartPixels / (3840.0 * 2160))},
      {400, 200, 1.0},
  };
  for (const Case& c : cases) {
    RenderScale s;
    s.screen(c.width, c.height);
    EXPECT_NEAR(s.scale(), c.scale, 1e-12) << c.width << "×" << c.height;
  }
}

TEST(RenderScale, NeverBlurrierThanThreeHundredPixelsOnTheShortSide) {
  RenderScale s;
  s.screen(kWidth, kHeight);
  for (int second = 0; second < 30; ++second) play(s, Phone{"", 200, 0, false}, 1);
  EXPECT_DOUBLE_EQ(s.scale() * kHeight, RenderScale::kShortestSide);
}

TEST(RenderScale, AHeldScaleStaysPutOnASlowPhoneWithinTheFloorAndTheWholeScreen) {
  // "?heaviest&scale=S": the benchmark's fixed size; a slow phone still turns the shadows off.
  struct Case {
    double held, scale;
  } cases[] = {{0.5, 0.5}, {1.0, 1.0}, {0.1, RenderScale::kShortestSide / kHeight}};
  for (const Case& c : cases) {
    RenderScale s;
    s.hold(c.held);
    s.screen(kWidth, kHeight);
    play(s, Phone{"", 20, 10, true}, 10);
    EXPECT_DOUBLE_EQ(s.scale(), c.scale) << "held at " << c.held;
    EXPECT_FALSE(s.shadows());
  }
}

// A second at a fast steady rate with one frame of `slowSeconds` in the middle.
void secondWithOneSlowFrame(RenderScale& s, double slowSeconds) {
  for (int i = 0; i < 30; ++i) s.frame(kRefresh);
  s.frame(slowSeconds);
  for (int i = 0; i < 30; ++i) s.frame(kRefresh);
}

TEST(RenderScale, AMissionLoadingOrAHiddenPageDoesNotDrawThePictureSmaller) {
  for (double slow : {0.3, 0.45, 2.0, 60.0}) {  // a scene loads, a collection of garbage, the page hidden
    RenderScale s;
    s.screen(kWidth, kHeight);
    double start = s.scale();
    play(s, Phone{"", 2, 4, true}, 2);
    for (int k = 0; k < 3; ++k) secondWithOneSlowFrame(s, slow);
    EXPECT_EQ(s.scale(), start) << "a frame of " << slow << " s";
  }
}

// A second of frames on time but for `late` of them, each `refreshes` long.
void secondWithLateFrames(RenderScale& s, int late, double refreshes) {
  for (int i = 0; i < late; ++i) {
    for (int k = 0; k < 15; ++k) s.frame(kRefresh);
    s.frame(refreshes * kRefresh);
  }
  // What fills the second: the next one starts on a frame of its own.
  double left = 1.0 - late * (15 + refreshes) * kRefresh;
  for (; left > 1e-9; left -= kRefresh) s.frame(kRefresh);
}

TEST(RenderScale, MoreThanOneFrameShownARefreshLateWithinEightSecondsTakesTheLeastStep) {
  struct Case {
    const char* what;
    std::vector<int> lateEachSecond;
    double refreshes;  // each late frame lasts
    bool smaller;
  } cases[] = {
      {"one frame a refresh late", {1, 0, 0, 0}, 2, false},
      {"one every eighth second", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 2, false},
      {"one every seventh second", {1, 0, 0, 0, 0, 0, 0, 1}, 2, true},
      {"two in a second", {2}, 2, true},
      {"one every second", {1, 1}, 2, true},
      {"three two refreshes late in a second", {3}, 3, true},
      {"two stalls of four refreshes every second", {2, 2, 2, 2}, 4, false},
  };
  for (const Case& c : cases) {
    RenderScale s;
    s.screen(kWidth, kHeight);
    double start = s.scale();
    secondWithLateFrames(s, 0, 0);  // not judged
    for (int late : c.lateEachSecond) secondWithLateFrames(s, late, c.refreshes);
    EXPECT_EQ(s.shadows(), !c.smaller) << c.what << ": the shadows go first";
    for (int late : c.lateEachSecond) secondWithLateFrames(s, late, c.refreshes);
    EXPECT_NEAR(s.scale(), c.smaller ? start * std::sqrt(RenderScale::kMostKept) : start, 1e-12) << c.what;
  }
}

TEST(RenderScale, TheFirstSecondAtANewSizeIsNotJudged) {
  // While the browser compiles the shaders the first frames are slow; the scale waits for the second after.
  RenderScale s;
  s.screen(kWidth, kHeight);
  double start = s.scale();
  for (int i = 0; i < 10; ++i) s.frame(0.11);
  play(s, Phone{"", 2, 4, true}, 3);
  EXPECT_EQ(s.scale(), start);
  // The same slow frames once the size has been judged draw it smaller.
  for (int i = 0; i < 20; ++i) s.frame(0.11);
  EXPECT_LT(s.scale(), start);
}

TEST(RenderScale, TheFirstSecondOfEachMissionIsNotJudgedEither) {
  // The page judges a mission's frames only: the next mission's first second compiles its shaders and follows a
  // menu; the scale waits for the second after it, and then goes on from where it was.
  RenderScale s;
  s.screen(kWidth, kHeight);
  play(s, Phone{"", 2, 4, true}, 3);
  double start = s.scale();
  s.judgeAfresh();
  for (int i = 0; i < 10; ++i) s.frame(0.11);
  EXPECT_EQ(s.scale(), start);
  EXPECT_TRUE(s.shadows());
  for (int i = 0; i < 20; ++i) s.frame(0.11);
  EXPECT_FALSE(s.shadows()) << "judged again: the shadows go first";
}

TEST(RenderScale, OneBadSecondTakesAtMostHalfThePixels) {
  RenderScale s;
  s.screen(kWidth, kHeight);
  double start = s.scale();
  for (int i = 0; i < 4; ++i) s.frame(0.25);  // the first second, not judged
  for (int i = 0; i < 5; ++i) s.frame(0.21);  // under 5 frames a second: the shadows go first
  ASSERT_FALSE(s.shadows());
  EXPECT_EQ(s.scale(), start);
  for (int i = 0; i < 5; ++i) s.frame(0.21);  // and again
  EXPECT_NEAR(s.scale(), start * std::sqrt(RenderScale::kLeastKept), 1e-12);
}

TEST(RenderScale, NeverGrowsBackButStartsAfreshOnANewScreenSize) {
  RenderScale s;
  s.screen(kWidth, kHeight);
  double start = s.scale();
  play(s, Phone{"", 2, 20, true}, 10);
  double cut = s.scale();
  ASSERT_LT(cut, start);
  play(s, Phone{"", 1, 1, true}, 10);  // the heavy moment is over
  EXPECT_EQ(s.scale(), cut);
  s.screen(kWidth, kHeight);  // the same size again changes nothing
  EXPECT_EQ(s.scale(), cut);
  s.screen(kHeight, kWidth);  // turned to portrait and back
  s.screen(kWidth, kHeight);
  EXPECT_EQ(s.scale(), start);
}

TEST(RenderScale, ASlowSecondTurnsShadowsOffBeforeThePictureShrinks) {
  auto second = [](RenderScale& s, int frames) {
    for (int i = 0; i < frames; ++i) s.frame(1.0 / frames);
  };
  RenderScale s;
  s.screen(1280, 720);
  second(s, 60);
  EXPECT_TRUE(s.shadows());
  EXPECT_DOUBLE_EQ(s.scale(), 1.0);
  second(s, 40);
  EXPECT_FALSE(s.shadows());
  EXPECT_DOUBLE_EQ(s.scale(), 1.0) << "the first step down keeps every pixel";
  second(s, 40);
  EXPECT_LT(s.scale(), 1.0);
}

}  // namespace
}  // namespace bs::web
