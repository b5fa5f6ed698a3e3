// The muzzle effects: streak bursts by power and countdown, the streaks' stretch and thinning, and the flash's
// three-frame wiggle.
#include "effects/animators.h"
#include "effects/scale_wiggle.h"
#include "effects/shot_particle_emitter.h"
#include "effects/shot_particle_scale.h"
#include "effects_fixture.h"

namespace bs {
namespace {

// Steps a scene frame by frame and reads what the muzzle effects leave behind: how many streaks
// exist, where their lines run and how wide they are, and how a flash's scale moves. The streak
// tests fire through an emitter that has already taken its first step, so the power they set
// afterwards is what the next frame sees. The shape tests place a streak directly, without an
// emitter, to count its age from its own first step. The wiggle tests need no streaks and follow a
// three-frame cycle of scales.
class MuzzleTest : public test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // The template has no AutoDestroy, so streaks stay in the scene even at zero width. The count
    // of "Streak" therefore only rises, and a burst can be read as the difference between two
    // frames.
    GameObject& s = templateObject("Streak");
    s.add<LineRenderer>();
    s.add<ShotParticle_Scale>();
    streak = Prefab(&s);
  }

  // An emitter under a muzzle, started (its start clears the power) and idle.
  ShotParticleEmitter& emitter() {
    // The emitter needs a parent of its own here, because the streaks it spawns become children of
    // that parent and not of the emitter.
    GameObject& muzzle = object("Muzzle");
    GameObject& o = object("ShotParticle_Emitter", &muzzle);
    ShotParticleEmitter& e = o.add<ShotParticleEmitter>();
    e.ShotParticle = streak;
    step();
    return e;
  }

  Prefab streak;
};

struct PowerCase {
  float power;
  int streaks;
  friend std::ostream& operator<<(std::ostream& os, const PowerCase& c) { return os << "power " << c.power; }
};

class BurstSize : public MuzzleTest, public ::testing::WithParamInterface<PowerCase> {};

// For a power above zero the count is its whole part plus one: 2.5 spawns at 2.5, 1.5 and 0.5, and
// 1 spawns at 1 and 0. A power of exactly 0 is idle and spawns none.
TEST_P(BurstSize, ABurstSpawnsOneStreakPerWholeStepOfPowerDownToZero) {
  emitter().ShotPower = GetParam().power;
  step();
  EXPECT_EQ(count("Streak"), GetParam().streaks);
}

INSTANTIATE_TEST_SUITE_P(Powers, BurstSize,
                         ::testing::Values(PowerCase{1, 2}, PowerCase{0.5f, 1}, PowerCase{2.5f, 3}, PowerCase{0, 0},
                                           PowerCase{-1, 0}));

TEST_F(MuzzleTest, WithASteadyPowerBurstsComeEveryThirdFrame) {
  ShotParticleEmitter& e = emitter();
  e.ShotPower = 1;
  std::vector<int> perFrame;
  for (int frame = 0; frame < 7; ++frame) {
    int before = count("Streak");
    step();
    perFrame.push_back(count("Streak") - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{2, 0, 0, 2, 0, 0, 2}));
}

// A paused frame (no game time) holds the countdown: no burst, and the rhythm picks up where it stopped.
TEST_F(MuzzleTest, FramesWithoutGameTimeNeitherBurstNorCountDown) {
  ShotParticleEmitter& e = emitter();
  e.ShotPower = 1;
  std::vector<int> perFrame;
  // Only frames with time count: the burst in the first is followed by one waiting frame, four
  // held ones and a second waiting frame, so the next burst falls in the eighth entry.
  for (float dt : {kDt, kDt, 0.0f, 0.0f, 0.0f, 0.0f, kDt, kDt, 0.0f, kDt}) {
    int before = count("Streak");
    step(1, dt);
    perFrame.push_back(count("Streak") - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
}

TEST_F(MuzzleTest, ANegativePowerSpawnsNothingButStillResetsTheCountdown) {
  ShotParticleEmitter& e = emitter();
  // This frame uses up the burst that was due, so the positive power set next has to wait two
  // frames and fires in the third.
  e.ShotPower = -1;
  step();
  e.ShotPower = 1;
  step(2);
  EXPECT_EQ(count("Streak"), 0) << "waiting out the countdown";
  step();
  EXPECT_EQ(count("Streak"), 2);
}

TEST_F(MuzzleTest, AfterIdlingTheFirstNonZeroPowerBurstsAtOnce) {
  ShotParticleEmitter& e = emitter();
  step(10);
  e.ShotPower = 1;
  step();
  EXPECT_EQ(count("Streak"), 2);
}

TEST_F(MuzzleTest, StreaksTakeTheColourAndHangFromTheEmittersParent) {
  ShotParticleEmitter& e = emitter();
  e.col = {1, 0.5f, 0, 1};
  e.ShotPower = 0.5f;
  step();
  GameObject* s = findNamed("Streak");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->get<LineRenderer>()->startColor, e.col);
  EXPECT_EQ(s->get<LineRenderer>()->endColor, e.col);
  EXPECT_EQ(s->transform().parentObject(), e.transform().parentObject());
}

TEST_F(MuzzleTest, WithoutDisturbanceAStreakIsDrawnStraightAlongItsParentsForward) {
  ShotParticleEmitter& e = emitter();
  GameObject& muzzle = *e.transform().parentObject();
  muzzle.transform().setPosition({1, 2, 3});
  muzzle.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));  // facing +x
  e.ShotPower = 0.5f;
  // The line is drawn one frame behind the growth, so two steps of its own show a single growth of
  // 0.1125.
  step(3);  // spawned, then two steps of its own
  GameObject* s = findNamed("Streak");
  ASSERT_NE(s, nullptr);
  LineRenderer& l = *s->get<LineRenderer>();
  Vec3 p0 = l.position(0), p1 = l.position(1);
  EXPECT_NEAR(length(p0 - Vec3{1, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(p1.x, 1 + 0.1125f, 1e-5f);
  EXPECT_NEAR(p1.y, 2, 1e-5f);
  EXPECT_NEAR(p1.z, 3, 1e-5f);
}

TEST_F(MuzzleTest, DisturbanceTiltsEachStreakByUpToHalfOfItEitherWay) {
  ShotParticleEmitter& e = emitter();
  e.Disturbance = 20;
  e.ShotPower = 3;
  step();
  int streaks = 0;
  float widest = 0;
  scene().forEachObject([&](GameObject& o) {
    if (o.name() != "Streak") return;
    ++streaks;
    float tilt = angle(o.transform().rotation(), Quat::identity());
    // Two turns of 10 degrees about perpendicular axes combine to about 14.13 degrees, just under
    // this bound of 14.14.
    EXPECT_LE(tilt, 10 * std::sqrt(2.0f) + 1e-3f);  // 10 degrees about each of two axes at most
    widest = std::max(widest, tilt);
  });
  EXPECT_EQ(streaks, 4);
  // The upper bound alone would also pass with no tilt at all.
  EXPECT_GT(widest, 0.5f) << "the streaks are spread";
}

// A streak's width factor after its n-th frame (drawn in frame n + 1) and its length growing 0.1125 a frame.
struct StreakCase {
  int frames;
  float width;
  friend std::ostream& operator<<(std::ostream& os, const StreakCase& c) { return os << c.frames << " frames"; }
};

class StreakShape : public MuzzleTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakShape, ItThinsOutWithinTwentyOneFramesWhileItGoesOnStretching) {
  GameObject& parent = object("Beam");
  // Unequal axes tell the two factors apart: the width follows the parent's x scale, the length
  // its z scale. After ten frames the length is 3 x 0.1125 x 10 = 3.375.
  parent.transform().setLocalScale({2, 1, 3});
  GameObject& s = scene().instantiate(streak.root(), {}, Quat::identity());
  s.transform().setParent(&parent);
  const int n = GetParam().frames;
  step(n + 1);
  LineRenderer& l = *s.get<LineRenderer>();
  EXPECT_NEAR(l.startWidth, 2 * GetParam().width, 2e-6f);
  EXPECT_NEAR(l.position(1).z, 3 * 0.1125f * static_cast<float>(n), 1e-4f);
}

// The widths fit a running product of 1 - (k/20)² for k from 1 to frames - 1: 0.9975 at two
// frames, 0.4647354 at ten. At 21 frames the factor for k = 20 is 0, and the width stays there.
INSTANTIATE_TEST_SUITE_P(Ages, StreakShape,
                         ::testing::Values(StreakCase{1, 1.0f}, StreakCase{2, 0.9975f}, StreakCase{10, 0.4647354f},
                                           StreakCase{20, 3.7103e-05f}, StreakCase{21, 0.0f}, StreakCase{30, 0.0f}));

class ScaleWiggleTest : public test::EffectsTest {};

TEST_F(ScaleWiggleTest, ANewTargetEveryThirdFrameHalfwayInTheNextAndReachedInTheThird) {
  GameObject& flash = object("BeamFlash");
  flash.transform().setLocalScale({2, 2, 2});
  flash.add<ScaleWiggle>();
  // A copy, so drawing from it does not advance the generator the wiggle uses. It must be taken
  // before the first step, and the wiggle must draw once per cycle, or the predicted targets drift
  // apart.
  Random upcoming = random();  // the draws the wiggle will make
  float previous = 2;
  for (int cycle = 0; cycle < 3; ++cycle) {
    // Targets start from the base scale of 2, not from the previous target: a draw of 0.5 gives
    // 2.5, and the scale cannot wander off over the cycles.
    float target = 2 * (1 + upcoming.value() / 2);
    step();
    EXPECT_NEAR(flash.transform().localScale().x, previous, 1e-5f) << "a new target holds the scale, cycle " << cycle;
    step();
    EXPECT_NEAR(flash.transform().localScale().y, (previous + target) / 2, 1e-5f) << "halfway, cycle " << cycle;
    step();
    EXPECT_NEAR(flash.transform().localScale().z, target, 1e-5f) << "reached, cycle " << cycle;
    previous = target;
  }
}

TEST_F(ScaleWiggleTest, WithoutWiggleTheScaleSettlesAtTheBaseScaleAndStays) {
  GameObject& flash = object("BeamFlash");
  ScaleWiggle& w = flash.add<ScaleWiggle>();
  w.MaxWiggle = 0;
  step();
  w.DefScale = {3, 3, 3};  // as a beam sets it
  // Frames 2 and 3 finish the blend begun before the change; frames 4 to 6 are a whole cycle that
  // ends on 3.
  step(5);  // the current blend ends, then one more cycle towards the new base
  EXPECT_NEAR(flash.transform().localScale().x, 3, 1e-6f);
  step(10);
  EXPECT_NEAR(flash.transform().localScale().x, 3, 1e-6f);
}

}  // namespace
}  // namespace bs
