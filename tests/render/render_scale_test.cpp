// The phone build's picture budget: slow seconds of frames first turn the sun's shadows off, then draw fewer
// pixels; fast ones change nothing.
#include <gtest/gtest.h>

#include "app/web/render_scale.h"

namespace bs::web {
namespace {

void second(RenderScale& s, int frames) {
  for (int i = 0; i < frames; ++i) s.frame(1.0 / frames);
}

TEST(RenderScale, ASlowSecondTurnsShadowsOffBeforeThePictureShrinks) {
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
