// The phone build's "?heaviest" page draws the heaviest moment of a mission for as long as its benchmark measures
// it: held, the moment must stay that moment (the ultra beam's stream at its full size, all eight soldiers alive and
// firing, the gameplay scene still on), or the frame rate it reports would be for a lighter scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/moments/heaviest_moment.h"

namespace bs::bench {
namespace {

constexpr int kMinute = 60 * 60;

TEST(HeldHeaviestMoment, KeepsTheStreamAndTheVolleysGoingForAMinute) {
  HeaviestMoment moment;
  moment.hold();
  int fewestProjectiles = 1 << 30;
  for (int second = 0; second < kMinute / 60; ++second) {
    moment.frames(60);
    fewestProjectiles = std::min(fewestProjectiles, moment.count("Bullet5"));
  }
  EXPECT_EQ(moment.engine().scene()->name(), "GamePlay");
  EXPECT_EQ(moment.living(), kSoldiers);
  EXPECT_GE(fewestProjectiles, 250) << "the stream thinned out: about 300 projectiles are alive while it runs";
  EXPECT_GT(moment.count("enebullet"), 0) << "the soldiers' volleys stopped";
  EXPECT_EQ(moment.stoppedCallbacks(), 0u);
}

TEST(HeldHeaviestMoment, WithoutTheHoldTheBeamEndsWithinTheMinute) {
  // What the hold is for: left alone, the ultra beam stops 13 s after its press and the stream dies away.
  HeaviestMoment moment;
  moment.frames(kMinute);
  EXPECT_LT(moment.count("Bullet5"), 10);
}

}  // namespace
}  // namespace bs::bench
