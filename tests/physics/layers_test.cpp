#include "platform/physics/layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Two layers set apart meet nowhere: a body passes through a wall or another body of the other layer, enters no
// trigger of it, and a character controller walks through its solids; on layers that meet each stops or enters.
TEST(LayerMatrix, CollidersOfLayersSetApartPassThroughEachOtherAndReportNothing) {
  struct Case {
    const char* what;
    bool trigger;   // the thing in the way is a trigger
    bool moving;    // the thing in the way is a body flying the other way
  };
  for (Case c : {Case{"a wall", false, false}, Case{"a trigger", true, false}, Case{"another body", false, true}}) {
    for (bool apart : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (apart ? ", layers apart" : ", layers that meet"));
      World w;
      LayerMatrix matrix;
      if (apart) matrix.setMeet(9, 4, false);
      w.setLayerMatrix(matrix);
      ColliderId ball = test::addSphere(w, {0, 0, 0}, 0.1f, false, 9);
      w.addBody(ball, {1.0f, false, {0, 0, 20}});
      ColliderId thing = test::addBox(w, {0, 0, 2}, {1, 1, 0.1f}, c.trigger, 4);
      if (c.moving) w.addBody(thing, {1.0f, false, {0, 0, -20}});
      std::vector<Event> events;
      for (int i = 0; i < 20; ++i) {
        w.step();
        auto now = w.takeEvents();
        events.insert(events.end(), now.begin(), now.end());
      }
      bool met = !test::eventsOf<TriggerEntry>(events).empty() || !test::eventsOf<Collision>(events).empty();
      EXPECT_EQ(met, !apart);
      if (!c.trigger) {
        EXPECT_EQ(w.pose(ball).position.z > 3, apart) << "the ball went on past it";
      }
    }
  }
}

TEST(LayerMatrix, AControllerWalksThroughASolidOfALayerSetApartFromItsOwn) {
  for (bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "apart" : "meeting");
    World w;
    LayerMatrix matrix;
    if (apart) matrix.setMeet(0, 3, false);
    w.setLayerMatrix(matrix);
    test::addBox(w, {0, -0.5f, 0}, {20, 0.5f, 20});
    test::addBox(w, {0, 1, 2}, {2, 1, 0.2f}, false, 3);
    ControllerDesc d;
    d.position = {0, 1.05f, 0};
    ColliderId walker = w.addController(d);
    MoveResult r;
    for (int i = 0; i < 20; ++i) r = w.move(walker, {0, 0, 0.25f});
    EXPECT_EQ(r.position.z > 3, apart);
  }
}

TEST(LayerMatrix, SetsBothWaysRoundAndLeavesEveryOtherPairMeeting) {
  LayerMatrix m;
  m.setMeet(8, 8, false);
  m.setMeet(2, 5, false);
  EXPECT_FALSE(m.meets(8, 8));
  EXPECT_FALSE(m.meets(2, 5));
  EXPECT_FALSE(m.meets(5, 2));
  EXPECT_TRUE(m.meets(8, 0));
  EXPECT_TRUE(m.meets(2, 2));
  m.setMeet(5, 2, true);
  EXPECT_TRUE(m.meets(2, 5));
}

}  // namespace
}  // namespace bs::physics
