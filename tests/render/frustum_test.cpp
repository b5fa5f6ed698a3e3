// What the camera sees: a shape is left out of the picture only when no part of it can show.
#include <gtest/gtest.h>

#include <string>

#include "app/render/frustum.h"

namespace bs::render {
namespace {

// A camera 60° high with a picture twice as wide, seeing from 0.1 to 100 units: at a depth of 10 its picture spans
// ±11.55 across and ±5.77 up; a sphere 12.5 to the side sits 0.62 outside the left plane, one 6.5 up 0.63 outside the
// top one.
Frustum straightAhead() { return Frustum(perspective(60, 2, 0.1f, 100) * viewMatrix({0, 0, 0}, Quat{})); }

TEST(Frustum, LeavesOutOnlyWhatLiesWhollyOutside) {
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool outside;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 0.1f, false},
      {"behind the eye", {0, 0, -10}, 1, true},
      {"beyond the far plane", {0, 0, 102}, 1, true},
      {"its edge across the far plane", {0, 0, 100.5f}, 1, false},
      {"off the left side", {-12.5f, 0, 10}, 0.5f, true},
      {"its edge in from the left", {-12.5f, 0, 10}, 1, false},
      {"off the right side", {12.5f, 0, 10}, 0.5f, true},
      {"above the top", {0, 6.5f, 10}, 0.5f, true},
      {"its edge in from the top", {0, 6.5f, 10}, 1, false},
      {"below the bottom", {0, -6.5f, 10}, 0.5f, true},
      {"around the eye", {0, 0, -0.5f}, 1, false},
  };
  Frustum f = straightAhead();
  for (const Case& c : cases) EXPECT_EQ(f.outside(c.centre, c.radius), c.outside) << c.what;
}

TEST(Frustum, FollowsTheCamerasPlaceAndTurn) {
  Vec3 eye{5, 2, -3};
  Quat turn = Quat::euler(0, 90, 0);  // looking along +x
  Frustum f(perspective(60, 2, 0.1f, 100) * viewMatrix(eye, turn));
  EXPECT_FALSE(f.outside(eye + Vec3{10, 0, 0}, 0.1f));
  EXPECT_TRUE(f.outside(eye + Vec3{-10, 0, 0}, 0.1f));
  EXPECT_TRUE(f.outside(eye + Vec3{0, 0, 10}, 0.1f));  // what was ahead is now off to the side
}

}  // namespace
}  // namespace bs::render
