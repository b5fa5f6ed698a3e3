// Poses, hierarchy and the 32-bit math the effects rely on.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace bs::test {
namespace {

// Checks transforms and vector math against poses worked out by hand, comparing each component
// within a tolerance because rotations leave small rounding errors. The transform tests build
// small hierarchies in the fixture's scene and read back world positions and axes; the math tests
// need no engine. The expected values take +z as forward, +x as right and +y as up.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  GameObject& body = scene().create("Body");
  GameObject& gun = scene().create("Gun", &body);
  body.transform().setPosition({10, 0, 0});
  body.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
  gun.transform().setLocalPosition({0, 1, 2});
  // A yaw of 90° carries +z to +x, so the local offset (0, 1, 2) becomes (2, 1, 0), and the body's
  // (10, 0, 0) is added to it.
  expectNear(gun.transform().position(), {12, 1, 0});
  expectNear(gun.transform().forward(), {1, 0, 0});
  expectNear(gun.transform().right(), {0, 0, -1});
  expectNear(gun.transform().up(), {0, 1, 0});
  EXPECT_EQ(&gun.transform().root(), &body);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  GameObject& a = scene().create("A");
  a.transform().setPosition({5, 0, 0});
  a.transform().setRotation(Quat::axisAngle(Vec3::up(), 45));
  a.transform().setLocalScale({2, 2, 2});
  GameObject& b = scene().create("B");
  b.transform().setPosition({1, 2, 3});
  b.transform().setRotation(Quat::axisAngle(Vec3::right(), 30));
  Vec3 fwd = b.transform().forward();
  b.transform().setParent(&a);
  expectNear(b.transform().position(), {1, 2, 3});
  expectNear(b.transform().forward(), fwd);
  // The parent is scaled by 2, so keeping a world scale of 1 means the child's local scale has to
  // become 0.5.
  expectNear(b.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(a.transform().childCount(), 1);
  // A child no longer counts as a root; detaching it below makes it one again, with its world
  // position unchanged.
  EXPECT_EQ(scene().roots().size(), 1u);
  b.transform().setParent(nullptr);
  expectNear(b.transform().position(), {1, 2, 3});
  EXPECT_EQ(scene().roots().size(), 2u);
}

TEST_F(TransformTest, ChildByExactNameAndByPath) {
  GameObject& canvas = scene().create("Canvas");
  GameObject& loading = scene().create("Loading", &canvas);
  scene().create("Bar", &loading);
  EXPECT_EQ(canvas.transform().find("Loading").get(), &loading);
  EXPECT_FALSE(canvas.transform().find("loading").alive()) << "names are exact";
  EXPECT_FALSE(canvas.transform().find("Loading ").alive());
  EXPECT_EQ(scene().find("/Canvas/Loading/Bar")->name(), "Bar");
  EXPECT_FALSE(scene().find("/Canvas/Nothing").alive());
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
  GameObject& wave = scene().create("Wave");
  wave.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));  // facing +x
  // The choice of axes shows here: about the world's x axis, a forward of +x would lie on the axis
  // and not move at all.
  wave.transform().rotate(Vec3{-1, 0, 0}, 90);                     // about its own left axis
  // Turning about the left axis by 90° tips the forward axis up.
  expectNear(wave.transform().forward(), {0, 1, 0});
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionWithUpKept) {
  struct Case {
    Vec3 dir;
  } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0, 1, 0}}, {{0, -1, 0.001f}}};
  for (const Case& c : cases) {
    Quat q = Quat::lookRotation(c.dir);
    expectNear(q * Vec3::forward(), normalized(c.dir), 1e-4f);
    Vec3 r = q * Vec3::right();
    EXPECT_NEAR(r.y, 0, 1e-3f) << "the right axis stays level";
  }
}

TEST(Math, EulerMatchesTheEditorsOrder) {
  Quat q = Quat::euler(90, 90, 0);  // pitch down, then yaw right
  // Pitch first takes +z to -y, which the yaw about y then leaves alone; yaw first would have
  // ended at +x.
  expectNear(q * Vec3::forward(), {0, -1, 0});
  Vec3 e = Quat::euler(10, 20, 30).eulerAngles();
  expectNear(e, {10, 20, 30}, 1e-3f);
}

TEST(Math, LerpClampsTAndReflectMirrors) {
  EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
  Color c = lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 1.5f);
  EXPECT_EQ(c, (Color{1, 1, 1, 1}));
  // With a unit normal, v - 2(v·n)n has a dot product of -1 here and gives (1, -1, 0) + (0, 2, 0)
  // = (1, 1, 0).
  expectNear(reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
}

TEST(Math, RandomIsSeededAndStaysInTheClosedUnitRange) {
  Random a(7), b(7), c(8);
  bool differs = false;
  // Each starts at the opposite end of the range, so the draws themselves must pull them apart.
  // The seeds are fixed, so the result is the same on every run.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float x = a.value();
    EXPECT_EQ(x, b.value());
    if (x != c.value()) differs = true;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

}  // namespace
}  // namespace bs::test
