// Straight beams with a collision test: the line stops at the first obstacle it has reached, and one hit effect
// is spawned there, facing back along the beam or along its reflection.
#include "effects/animators.h"
#include "effects/beam_collision.h"
#include "effects/flash.h"
#include "effects/get_color.h"
#include "effects_fixture.h"

namespace bs {
namespace {

// These tests fire copies of a beam template at box walls and count frames until the hit effect
// appears. SetUp builds the templates, fire() spawns a beam and remembers it, and line() reaches
// the line below that beam. The line grows by 1 unit a step up to 10, and the collision test sees
// the length of the step before, so a wall at 3.5 is passed in step 4 and hit in step 5. Changes
// to a beam are made between fire() and the first step.
class BeamCollisionTest : public test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    GameObject& hit = templateObject("HitEffect");
    hit.add<BeamParam>();
    templateObject("Flash", &hit).add<Flash>();

    GameObject& root = templateObject("Beam");
    root.add<BeamParam>().MaxLength = 10;
    root.add<BeamCollision>().HitEffect = Prefab(&hit);
    root.add<AutoDestroy>();
    GameObject& line = templateObject("BeamLine", &root);
    line.add<LineRenderer>();
    // It is added before BeamLine so that it starts first; a line that starts earlier would keep
    // its own colour.
    line.add<GetColor>(kColorAdapters[0]);  // GetColor_BeamLine: the line takes the root's look
    line.add<BeamLine>();
    beamTemplate = &root;
  }

  GameObject& fire(Vec3 direction = {0, 0, 1}, bool reflect = false) {
    // The spawned copy is what gets changed, so the template stays as SetUp left it for the next
    // fire().
    beam = &scene().instantiate(*beamTemplate, {}, Quat::lookRotation(direction));
    beam->get<BeamCollision>()->Reflect = reflect;
    return *beam;
  }
  // Valid only after fire() and while the line lives: it is destroyed in its tenth step, and the
  // lookup must not be made after that.
  BeamLine& line() { return *beam->transform().find("BeamLine")->get<BeamLine>(); }

  GameObject* beamTemplate = nullptr;
  GameObject* beam = nullptr;
};

TEST_F(BeamCollisionTest, AnObstacleCountsOnceTheGrowingLineHasReachedIt) {
  wallAt(4.5f);
  fire();
  step(5);  // the line has grown to 5, but the test ran before the line's step
  EXPECT_EQ(count("HitEffect"), 0);
  step();
  ASSERT_EQ(count("HitEffect"), 1);
  // The line had already grown to 5, so the hit pulls it back to the wall.
  EXPECT_FLOAT_EQ(line().GetNowLength(), 4.5f);
  EXPECT_NEAR(findNamed("HitEffect")->transform().position().z, 4.5f, 1e-4f);
  step(2);
  // Point 1 is the far end; unstopped it would be at 8 by now.
  EXPECT_NEAR(line().gameObject().get<LineRenderer>()->position(1).z, 4.5f, 1e-4f) << "the line stays stopped";
}

TEST_F(BeamCollisionTest, TheHitEffectTakesTheBeamsLookAndScale) {
  wallAt(3.5f);
  GameObject& b = fire();
  b.get<BeamParam>()->BeamColor = {1, 0, 0, 1};
  b.get<BeamParam>()->Scale = 2;
  b.transform().setLocalScale({2, 2, 2});
  // Five steps is the first moment the effect exists for a wall at 3.5.
  step(5);
  GameObject* effect = findNamed("HitEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->get<BeamParam>()->BeamColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(effect->get<BeamParam>()->Scale, 2.0f);
  EXPECT_EQ(effect->transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(BeamCollisionTest, ASecondObstacleNeverBringsASecondEffect) {
  wallAt(6.5f);
  fire();
  step(8);
  ASSERT_EQ(count("HitEffect"), 1);
  // This wall is nearer than the first and well inside the line's length, so only the earlier hit
  // can keep a second effect from being spawned.
  wallAt(1.5f);
  step(5);
  EXPECT_EQ(count("HitEffect"), 1);
}

// The test goes on after the line has ended, with the last length it drew: its full length of 10, drawn in the
// frame it was destroyed.
struct AfterLineCase {
  float wall;
  int effects;
  friend std::ostream& operator<<(std::ostream& os, const AfterLineCase& c) { return os << "wall at " << c.wall; }
};

class AfterTheLine : public BeamCollisionTest, public ::testing::WithParamInterface<AfterLineCase> {};

TEST_P(AfterTheLine, ItComparesWithTheLastLengthTheLineHad) {
  fire();
  step(10);
  ASSERT_EQ(count("BeamLine"), 0) << "the line ended in its tenth step";
  // The wall appears only after the line is gone, so no earlier step can have hit it. The
  // remembered length of 10 decides: 9.5 is within it, 10.5 is not.
  wallAt(GetParam().wall);
  step();
  EXPECT_EQ(count("HitEffect"), GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(Walls, AfterTheLine,
                         ::testing::Values(AfterLineCase{9.5f, 1}, AfterLineCase{10.5f, 0}));

struct FacingCase {
  const char* what;
  // It need not have unit length; the test normalises both this and the expected facing.
  Vec3 beam;
  bool reflect;
  Vec3 facing;
  friend std::ostream& operator<<(std::ostream& os, const FacingCase& c) { return os << c.what; }
};

class HitFacing : public BeamCollisionTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(HitFacing, TheEffectFacesBackAlongTheBeamOrAlongItsReflection) {
  const FacingCase& c = GetParam();
  wallAt(3.5f);  // facing -z
  fire(normalized(c.beam), c.reflect);
  // The glancing beam travels 3.5 x √2, about 4.95, to the wall and so hits in step 6; eight steps
  // cover both directions.
  step(8);
  GameObject* effect = findNamed("HitEffect");
  ASSERT_NE(effect, nullptr);
  Vec3 f = effect->transform().forward();
  EXPECT_NEAR(length(f - normalized(c.facing)), 0, 1e-4f) << f.x << ", " << f.y << ", " << f.z;
}

INSTANTIATE_TEST_SUITE_P(
    Beams, HitFacing,
    ::testing::Values(FacingCase{"head-on", {0, 0, 1}, false, {0, 0, -1}},
                      FacingCase{"head-on, reflected", {0, 0, 1}, true, {0, 0, -1}},
                      FacingCase{"glancing", {1, 0, 1}, false, {-1, 0, -1}},
                      FacingCase{"glancing, reflected", {1, 0, 1}, true, {1, 0, -1}}));

TEST_F(BeamCollisionTest, RaysSkipTheLayerNamedNoBeamHit) {
  layerNames().setName(9, "NoBeamHit");
  wallAt(3.5f, 9);
  fire();
  step(8);
  // Layer names outlive the test, so the name is removed before the checks.
  layerNames().setName(9, "");
  EXPECT_EQ(count("HitEffect"), 0);
  EXPECT_FLOAT_EQ(line().GetNowLength(), 8.0f);
}

TEST_F(BeamCollisionTest, WithoutAHitEffectNothingIsTested) {
  wallAt(3.5f);
  // Cleared on the spawned beam before its first step, so no step runs with the effect set.
  fire().get<BeamCollision>()->HitEffect = Prefab();
  step(8);
  EXPECT_FLOAT_EQ(line().GetNowLength(), 8.0f) << "the line shoots through";
}

TEST_F(BeamCollisionTest, AHitEffectWithoutARecordIsSpawnedOnceAndKeepsItsOwnScale) {
  // A second template of the same name, but without a BeamParam, so the look cannot be copied onto
  // its spawned effect.
  GameObject& bare = templateObject("HitEffect");
  templateObject("Flash", &bare).add<Flash>();
  wallAt(3.5f);
  GameObject& b = fire();
  b.get<BeamCollision>()->HitEffect = Prefab(&bare);
  b.transform().setLocalScale({2, 2, 2});
  step(8);
  // The hit comes in step 5, and the three steps after it neither spawn another effect nor stop a
  // second callback.
  ASSERT_EQ(count("HitEffect"), 1);
  EXPECT_EQ(findNamed("HitEffect")->transform().localScale(), Vec3::one()) << "the step ended before the scale";
  expectedStops = 1;
}

}  // namespace
}  // namespace bs
