// Continuous beams: growth, the bending direction history, the obstacle search with its hit marker, the looks it
// drives, and the fade-out that ends it.
#include "effects/animators.h"
#include "effects/gero_beam.h"
#include "effects/scale_wiggle.h"
#include "effects/shot_particle_scale.h"
#include "effects_fixture.h"
#include "platform/render/mesh.h"

namespace bs {
namespace {

class GeroBeamTest : public test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    GameObject& streak = templateObject("Streak");
    streak.add<LineRenderer>();
    streak.add<ShotParticle_Scale>();
    streak.add<AutoDestroy>().DestroyTime = 0.5f;

    GameObject& root = templateObject("GeroBeam");
    root.add<BeamParam>().MaxLength = 16;  // one unit per segment
    root.add<GeroBeam>();
    root.add<LineRenderer>().positionCount = 17;

    GameObject& hit = templateObject("GeroBeamHit", &root);
    hit.add<GeroBeamHit>();
    templateObject("GeroParticleA", &hit).add<ParticleSystem>().emissionRate = 30;
    templateObject("GeroParticleB", &hit).add<ParticleSystem>().emissionRate = 20;
    templateObject("BeamFlash", &hit).add<SpriteRenderer>();

    templateObject("ShotParticle_Emitter", &root).add<ShotParticleEmitter>().ShotParticle = Prefab(&streak);

    GameObject& flash = templateObject("BeamFlash", &root);
    flash.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    flash.add<MeshRenderer>();
    flash.add<ScaleWiggle>();
    beamTemplate = &root;
  }

  // A beam at the origin facing +z, as a shooter spawns it.
  GameObject& fire() {
    beam = &scene().instantiate(*beamTemplate, {}, Quat::identity());
    return *beam;
  }
  BeamParam& param() { return *beam->get<BeamParam>(); }
  LineRenderer& line() { return *beam->get<LineRenderer>(); }
  // The grown fraction the beam gives its material.
  float beamLength() { return line().material().getFloat("_BeamLength", -1); }
  GameObject& marker() { return *beam->transform().find("GeroBeamHit"); }
  bool markerShown() { return marker().transform().find("BeamFlash")->get<Renderer>()->enabled(); }
  ParticleSystem& particleA() { return *marker().transform().find("GeroParticleA")->get<ParticleSystem>(); }
  GameObject& flash() { return *beam->transform().find("BeamFlash"); }

  GameObject* beamTemplate = nullptr;
  GameObject* beam = nullptr;
};

TEST_F(GeroBeamTest, ItGrowsATenthOfItsLengthPerFrameUpToTheFull) {
  fire();
  step();
  EXPECT_FLOAT_EQ(beamLength(), 0.1f);
  EXPECT_FLOAT_EQ(beam->get<GeroBeam>()->NowLengthGlobal, 1.6f);
  step(9);
  EXPECT_FLOAT_EQ(beamLength(), 1.0f);
  step(5);
  EXPECT_FLOAT_EQ(beamLength(), 1.0f);
  EXPECT_FALSE(markerShown()) << "nothing was hit";
  EXPECT_EQ(particleA().emissionRate, 0.0f);
}

// In its first frame the beam has grown 1.6 segments: segment 0 is searched over its whole length, segment 1
// over 0.6 of it, and the search stops at segment 2.
struct FirstFrameCase {
  float wall;          // near face, along +z
  float beamLength;    // the grown fraction afterwards
  bool markerShown;
  friend std::ostream& operator<<(std::ostream& os, const FirstFrameCase& c) { return os << "wall at " << c.wall; }
};

class GeroBeamFirstFrame : public GeroBeamTest, public ::testing::WithParamInterface<FirstFrameCase> {};

TEST_P(GeroBeamFirstFrame, SearchesOnlyWhatHasGrown) {
  const FirstFrameCase& c = GetParam();
  wallAt(c.wall);
  fire();
  step();
  EXPECT_NEAR(beamLength(), c.beamLength, 1e-6f);
  EXPECT_EQ(markerShown(), c.markerShown);
  if (c.markerShown) {
    EXPECT_NEAR(marker().transform().position().z, c.wall, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, GeroBeamFirstFrame,
                         ::testing::Values(FirstFrameCase{0.5f, 0.5f / 16, true},   // segment 0
                                           FirstFrameCase{1.5f, 1.5f / 16, true},   // segment 1, within 0.6
                                           FirstFrameCase{1.7f, 0.1f, false},       // segment 1, past 0.6
                                           FirstFrameCase{2.3f, 0.1f, false}));     // segment 2 is not searched

TEST_F(GeroBeamTest, AHitInSegmentJCutsTheBeamThereAndShowsTheMarkerFacingBack) {
  wallAt(11);  // segment 5, one unit in
  fire();
  param().MaxLength = 32;  // two units per segment
  step(10);
  EXPECT_NEAR(beamLength(), (2.0f * 5 + 1) / 32, 1e-6f);
  EXPECT_TRUE(markerShown());
  EXPECT_EQ(particleA().emissionRate, 30.0f) << "the configured rate comes back";
  Vec3 at = marker().transform().position();
  EXPECT_NEAR(at.x, 0, 1e-4f);
  EXPECT_NEAR(at.z, 11, 1e-4f);
  Vec3 facing = marker().transform().forward();
  EXPECT_NEAR(facing.z, -1, 1e-5f);
}

TEST_F(GeroBeamTest, ItStaysAtAnObstacleWhileItStaysAndGrowsOnWhenItGoes) {
  GameObject& wall = wallAt(7.5f);
  fire();
  step(12);
  EXPECT_NEAR(beamLength(), 7.5f / 16, 1e-6f);
  scene().destroy(wall);  // rays no longer see it
  step();
  EXPECT_NEAR(beamLength(), 7.5f / 16 + 0.1f, 1e-6f);
  EXPECT_TRUE(markerShown()) << "a marker once shown stays shown";
  EXPECT_NEAR(marker().transform().position().z, 7.5f, 1e-4f) << "where it was last placed";
}

TEST_F(GeroBeamTest, SegmentKFollowsTheAimingDirectionOfKFramesAgo) {
  fire();
  step(3);
  beam->transform().setRotation(Quat::axisAngle(Vec3::up(), 90));  // now aiming along +x
  step();
  auto near = [](Vec3 a, Vec3 b) { return length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(line().position(1), {1, 0, 0}));
  EXPECT_TRUE(near(line().position(2), {1, 0, 1}));
  EXPECT_TRUE(near(line().position(15), {1, 0, 14}));
  step();
  EXPECT_TRUE(near(line().position(2), {2, 0, 0}));
  EXPECT_TRUE(near(line().position(3), {2, 0, 1}));
}

// The line spans the 16 segments the obstacle search casts along; the shader draws the "_BeamLength" part of it,
// which then ends on the hit marker.
TEST_F(GeroBeamTest, TheDrawnBeamReachesItsFullLengthAndEndsOnItsHitMarker) {
  fire();
  step(12);
  EXPECT_NEAR(line().position(line().positionCount - 1).z, 16.0f, 1e-4f) << "the full length";
  EXPECT_NEAR(beamLength(), 1.0f, 1e-6f);

  for (float wall : {7.5f, 15.5f}) {  // the last segment too
    SCOPED_TRACE(wall);
    GameObject& obstacle = wallAt(wall);
    step(2);
    float drawnTo = line().position(line().positionCount - 1).z * beamLength();
    EXPECT_NEAR(drawnTo, marker().transform().position().z, 1e-4f);
    EXPECT_NEAR(drawnTo, wall, 1e-4f);
    scene().destroy(obstacle);
    step(12);
  }
}

TEST_F(GeroBeamTest, ItTintsItsLineFlashStreaksAndMarkerWithTheBeamColour) {
  Color c{0.5f, 0.25f, 0.125f, 0.5f};
  fire();
  param().BeamColor = c;
  param().Scale = 0.5f;
  step();
  EXPECT_EQ(line().startColor, c);
  EXPECT_EQ(line().endColor, c);
  EXPECT_FLOAT_EQ(line().startWidth, 5.0f);  // Width 10 times Scale 0.5
  EXPECT_EQ(flash().get<Renderer>()->material().getColor("_Color"), c * 2);
  EXPECT_EQ(marker().get<GeroBeamHit>()->col, c * 2);
  step();  // the marker passes its tint on in its own step
  EXPECT_EQ(particleA().startColor, c * 2);
  EXPECT_EQ(marker().transform().find("BeamFlash")->get<Renderer>()->material().getColor("_Color"), c * 3);
}

TEST_F(GeroBeamTest, TheFlashWigglesAboutFiveTimesItsSizeTimesTheWidth) {
  fire();
  step();
  EXPECT_NEAR(flash().get<ScaleWiggle>()->DefScale.x, 0.2f * 10 * 5, 1e-5f);
  param().bEnd = true;
  step();
  EXPECT_NEAR(flash().get<ScaleWiggle>()->DefScale.z, 0.2f * 9 * 5, 1e-5f);
}

TEST_F(GeroBeamTest, TheTextureScrollsWithTheFrameCounterAndTheAnimationSpeed) {
  fire();
  param().AnimationSpd = 0.2f;
  step(20);
  ASSERT_EQ(engine.clock().frameCount, 20);
  EXPECT_FLOAT_EQ(line().material().getFloat("_AddTex"), -2.0f);  // ((20 x -0.05) x 0.2) x 10
}

TEST_F(GeroBeamTest, WhileRunningItSpraysTwoStreaksEveryThirdFrameAndNoneWhileEnding) {
  fire();
  step(7);  // bursts in frames 1, 4 and 7
  EXPECT_EQ(count("Streak"), 6);
  GameObject* streak = findNamed("Streak");
  ASSERT_NE(streak, nullptr);
  EXPECT_EQ(streak->transform().parentObject(), beam) << "streaks hang from the beam";
  EXPECT_EQ(streak->get<LineRenderer>()->startColor, (Color{2, 2, 2, 2}));
  param().bEnd = true;
  step(6);
  EXPECT_EQ(count("Streak"), 6);
}

// Ending from Width 10: width and scale shrink by 0.9 each per frame; the width first drops below 0.01 in the
// 66th ending frame, which stops the obstacle search and ends the beam 2 seconds later.
TEST_F(GeroBeamTest, EndingFromWidthTenStopsSearchingInThe66thFrameAndEndsTwoSecondsLater) {
  constexpr float dt = 1.0f / 64;  // exact in binary, so 2 s is exactly 128 frames
  wallAt(7.5f);
  fire();
  step(12, dt);
  ASSERT_NEAR(beamLength(), 7.5f / 16, 1e-6f);
  param().bEnd = true;
  float drawn = line().startWidth;
  for (int frame = 1; frame <= 65; ++frame) {
    step(1, dt);
    ASSERT_NEAR(line().startWidth / drawn, 0.81f, 1e-4f) << "ending frame " << frame;
    ASSERT_NEAR(beamLength(), 7.5f / 16, 1e-6f) << "still cut at the wall in ending frame " << frame;
    drawn = line().startWidth;
  }
  step(1, dt);  // the 66th: no search, so it grows past the wall
  EXPECT_NEAR(beamLength(), 7.5f / 16 + 0.1f, 1e-6f);
  Ref<GameObject> gone = *beam;
  step(127, dt);
  EXPECT_TRUE(gone.alive());
  step(1, dt);
  EXPECT_FALSE(gone.alive());
}

TEST_F(GeroBeamTest, AFirstHitWhileEndingLeavesTheMarkerHidden) {
  fire();
  step(3);
  param().bEnd = true;
  wallAt(4.5f);
  step(10);
  EXPECT_NEAR(beamLength(), 4.5f / 16, 1e-6f) << "the search still cuts the beam";
  EXPECT_FALSE(markerShown());
}

// Beam rays skip layer 2 and the layer named "NoBeamHit"; with no such layer, its index -1 clears bit 31.
struct LayerCase {
  int wallLayer;
  int noBeamHitLayer;  // -1: no layer carries the name
  bool hit;
  friend std::ostream& operator<<(std::ostream& os, const LayerCase& c) {
    return os << "wall on layer " << c.wallLayer << ", NoBeamHit at " << c.noBeamHitLayer;
  }
};

class GeroBeamLayers : public GeroBeamTest, public ::testing::WithParamInterface<LayerCase> {
 protected:
  void TearDown() override {
    layerNames().setName(GetParam().noBeamHitLayer, "");
    GeroBeamTest::TearDown();
  }
};

TEST_P(GeroBeamLayers, RaysSkipLayerTwoAndNoBeamHit) {
  const LayerCase& c = GetParam();
  layerNames().setName(c.noBeamHitLayer, "NoBeamHit");
  wallAt(3.5f, c.wallLayer);
  fire();
  step(5);
  EXPECT_EQ(markerShown(), c.hit);
  EXPECT_NEAR(beamLength(), c.hit ? 3.5f / 16 : 0.5f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Masks, GeroBeamLayers,
                         ::testing::Values(LayerCase{0, -1, true}, LayerCase{8, -1, true},
                                           LayerCase{2, -1, false},    // "Ignore Raycast"
                                           LayerCase{31, -1, false},   // no "NoBeamHit": bit 31 goes instead
                                           LayerCase{31, 9, true},     // with one, layer 31 is hit again
                                           LayerCase{9, 9, false}));   // "NoBeamHit" itself

}  // namespace
}  // namespace bs
