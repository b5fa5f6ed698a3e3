// Straight beams: they shoot out to their full length while thinning, and end in the frame in which their
// animation passes 1, counted in 32-bit floats.
#include "effects/beam_line.h"
#include "effects_fixture.h"

namespace bs {
namespace {

class BeamLineTest : public test::EffectsTest {
 protected:
  // A line at (1, 2, 3) facing +x.
  BeamLine& line(float maxLength = 1.0f) {
    GameObject& o = object("BeamLine");
    o.transform().setPosition({1, 2, 3});
    o.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    o.add<LineRenderer>();
    BeamLine& l = o.add<BeamLine>();
    l.MaxLength = maxLength;
    lineObject = &o;
    return l;
  }
  LineRenderer& drawn() { return *lineObject->get<LineRenderer>(); }
  GameObject* lineObject = nullptr;
};

TEST_F(BeamLineTest, WithTheDefaultsItIsDestroyedInItsTenthStep) {
  // 0.1 added ten times in 32-bit floats is 1.0000001, past 1; in doubles it would be just below 1.
  Ref<GameObject> o = line().gameObject();
  step(9);
  EXPECT_TRUE(o.alive());
  step();
  EXPECT_FALSE(o.alive());
}

TEST_F(BeamLineTest, ItShootsOutAlongItsForwardWhileThinning) {
  line(8.0f).BeamColor = {1, 0, 0, 1};
  step(5);  // progress 0.5
  EXPECT_EQ(drawn().startColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(drawn().startWidth, 0.5f);
  EXPECT_FLOAT_EQ(drawn().endWidth, 0.5f);
  Vec3 p0 = drawn().position(0), p1 = drawn().position(1);
  EXPECT_NEAR(p0.x, 1, 1e-5f);
  EXPECT_NEAR(p1.x, 5, 1e-5f);  // half of 8 along +x
  EXPECT_NEAR(p1.y, 2, 1e-5f);
  EXPECT_NEAR(p1.z, 3, 1e-5f);
  EXPECT_FLOAT_EQ(lineObject->get<BeamLine>()->GetNowLength(), 4.0f);
}

TEST_F(BeamLineTest, StopLengthFixesTheLengthButTheLineGoesOnThinningAndEnds) {
  BeamLine& l = line(8.0f);
  Ref<GameObject> o = l.gameObject();
  step(3);
  l.StopLength(2.5f);
  step(3);
  EXPECT_FLOAT_EQ(l.GetNowLength(), 2.5f);
  EXPECT_NEAR(drawn().position(1).x, 3.5f, 1e-5f);
  EXPECT_NEAR(drawn().startWidth, 0.4f, 1e-6f);  // progress 0.6
  step(3);
  EXPECT_TRUE(o.alive());
  step();
  EXPECT_FALSE(o.alive()) << "stopping does not end the animation early, nor late";
}

}  // namespace
}  // namespace bs
