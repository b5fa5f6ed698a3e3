/*
 * Checks how layer names map to numbers and how masks built from those numbers steer rays. Both
 * meet in beamMask(): a missing name gives layer -1, which wraps to bit 31, so the mask loses
 * layer 31 instead.
 */
#include "platform/physics/layers.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace bs::physics {
namespace {

TEST(LayerNames, LooksUpTheLowestLayerWithTheNameAndMinusOneForAMissingName) {
  LayerNames names{"Default", "TransparentFX", "Ignore Raycast"};
  names.setName(9, "NoBeamHit");
  names.setName(12, "NoBeamHit");
  EXPECT_EQ(names.nameToLayer("Default"), 0);
  EXPECT_EQ(names.nameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(names.nameToLayer("NoBeamHit"), 9);
  EXPECT_EQ(names.nameToLayer("nobeamhit"), -1);  // names are case-sensitive
  EXPECT_EQ(names.nameToLayer("Water"), -1);
  EXPECT_EQ(names.nameToLayer(""), -1);  // unnamed layers are not found by the empty name
  EXPECT_EQ(names.name(9), "NoBeamHit");
  // 40 is beyond the 32 layers a mask can hold, and its name comes back empty.
  EXPECT_EQ(names.name(40), "");
}

TEST(LayerMask, TakesTheBitIndexModulo32) {
  EXPECT_EQ(layerBit(0), 1u);
  EXPECT_EQ(layerBit(31), 0x80000000u);
  EXPECT_EQ(layerBit(-1), 0x80000000u);
  EXPECT_EQ(layerBit(32), 1u);
  EXPECT_EQ(withoutLayer(kAllLayers, -1), 0x7FFFFFFFu);
  EXPECT_EQ(withLayer(0, -1), 0x80000000u);
  EXPECT_TRUE(inMask(0x80000000u, -1));
}

// The beam's mask: everything but layer 2 and the NoBeamHit layer.
LayerMask beamMask(const LayerNames& names) {
  // Clearing bit 2 leaves 0xFFFFFFFB. With the name on layer 9, bit 0x200 goes too, giving
  // 0xFFFFFDFB; with no such name, bit 31 goes, giving 0x7FFFFFFB.
  return withoutLayer(withoutLayer(kAllLayers, 2), names.nameToLayer("NoBeamHit"));
}

TEST(LayerMask, BeamMaskClearsBit31WhenNoLayerIsNamedNoBeamHit) {
  LayerNames without{"Default"};
  EXPECT_EQ(beamMask(without), 0x7FFFFFFBu);
  LayerNames with{"Default"};
  with.setName(9, "NoBeamHit");
  EXPECT_EQ(beamMask(with), 0xFFFFFDFBu);
}

TEST(LayerMask, RaysThroughTheBeamMaskPassLayer31OnlyWhenNoBeamHitIsMissing) {
  World w;
  // The nearer sphere is on layer 31 and the farther on 30, so the one that is hit shows which bit
  // the mask has lost.
  test::addSphere(w, {0, 0, 5}, 1, false, 31);
  ColliderId far = test::addSphere(w, {0, 0, 10}, 1, false, 30);
  LayerNames without{"Default"};
  auto hit = w.raycast({}, Vec3::forward(), kUnlimited, beamMask(without));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  LayerNames with{"Default"};
  with.setName(30, "NoBeamHit");
  hit = w.raycast({}, Vec3::forward(), kUnlimited, beamMask(with));
  ASSERT_TRUE(hit);
  // The near sphere's surface is at 5 - 1 = 4; the far one would give 9.
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);  // layer 31 is hit now, the NoBeamHit layer is not
}

}  // namespace
}  // namespace bs::physics
