// The phone build's "?heaviest" page draws the heaviest fight that is played for as long as its benchmark measures
// it: held, the moment must stay that moment (the ultra beam's stream on, the fire held, every woken soldier standing
// and firing, the mission's scene still on), or the frame rate it reports would be for a lighter scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/moments/played_moment.h"

namespace bs::bench {
namespace {

constexpr int kSeconds = 60;

// A minute of the moment, a frame at a time as the page runs it, the fire button held before each frame.
struct Minute {
  int fewestProjectiles = 1 << 30;
  int secondsBeaming = 0;
};
Minute play(PlayedMoment& moment) {
  Minute m;
  for (int second = 0; second < kSeconds; ++second) {
    for (int i = 0; i < 60; ++i) {
      moment.holdFire();
      moment.frame();
    }
    m.fewestProjectiles = std::min(m.fewestProjectiles, moment.count("Bullet5"));
    m.secondsBeaming += moment.beaming();
  }
  return m;
}

TEST(HeldPlayedMoment, KeepsTheStreamTheFireAndTheVolleysGoingForAMinute) {
  PlayedMoment moment;
  int streamAtStart = moment.count("Bullet5");
  moment.hold();
  Minute m = play(moment);
  EXPECT_EQ(moment.engine().scene()->name(), moment.mission().scene);
  EXPECT_EQ(m.secondsBeaming, kSeconds);
  EXPECT_EQ(moment.standing(), moment.woken());
  EXPECT_GE(m.fewestProjectiles, streamAtStart / 2) << "the stream thinned out from " << streamAtStart;
  EXPECT_GT(moment.count("enebullet"), 0) << "the soldiers' volleys stopped";
  EXPECT_EQ(moment.stoppedCallbacks(), 0u);
}

TEST(HeldPlayedMoment, WithoutTheHoldTheBeamEndsWithinTheMinute) {
  // What the hold is for: left alone, the ultra beam stops 13 s after its press.
  PlayedMoment moment;
  Minute m = play(moment);
  EXPECT_LT(m.secondsBeaming, 10);
  EXPECT_FALSE(moment.beaming());
}

}  // namespace
}  // namespace bs::bench
