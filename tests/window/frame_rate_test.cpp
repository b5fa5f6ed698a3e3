// The window's frame-rate meter: frames counted per whole second of wall time, the first second left out of the
// medians, the parts of a frame averaged within a second and their medians taken over the seconds.
#include <gtest/gtest.h>

#include "app/desktop/frame_rate.h"

namespace bs::test {
namespace {

// Runs `rates[i]` evenly spaced frames in second i, each split as `parts`, and returns the lines told.
std::vector<std::string> feed(FrameRateMeter& meter, const std::vector<int>& rates, const FrameParts& parts) {
  std::vector<std::string> lines;
  for (std::size_t s = 0; s < rates.size() && !meter.done(); ++s)
    for (int f = 1; f <= rates[s]; ++f)
      if (auto line = meter.shown(static_cast<double>(s) + static_cast<double>(f) / rates[s], parts))
        lines.push_back(*line);
  return lines;
}

TEST(FrameRateMeterTest, TheMedianIsOverTheSecondsAfterTheWarmUp) {
  struct Case {
    std::vector<int> rates;
    int seconds;
    double median;
  };
  for (const Case& c : {Case{{10, 70, 80, 90}, 3, 80},  // the slow first second is not in it
                        Case{{200, 60, 62}, 2, 61},     // an even count of seconds: the middle two
                        Case{{50, 40, 45, 99, 99}, 2, 42.5}}) {  // done after its seconds: later ones unseen
    FrameRateMeter meter(c.seconds);
    std::vector<std::string> lines = feed(meter, c.rates, {});
    EXPECT_TRUE(meter.done());
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.seconds + 1));
    EXPECT_DOUBLE_EQ(meter.medianFramesPerSecond(), c.median);
  }
}

TEST(FrameRateMeterTest, AFramesPartsAreToldInMilliseconds) {
  FrameRateMeter meter(1);
  std::vector<std::string> lines = feed(meter, {5, 4}, {0.001, 0.010, 0.0025});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("warm-up"), std::string::npos) << lines[0];
  EXPECT_EQ(meter.summary(),
            "window frames/s, median of 1 s: 4.0 (a frame: game 1.00 ms, draw 10.00 ms, present 2.50 ms)");
}

}  // namespace
}  // namespace bs::test
