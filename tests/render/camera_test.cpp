// The main camera and its rays through the picture, which aim the effects at the pointer.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/camera.h"

namespace bs::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Each call of camera() makes a new object in the fresh scene, so the order of the calls is the
// order in which main() should consider them.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.newScene("Cameras"); }
  Camera& camera(const std::string& name) { return engine.scene()->create(name).add<Camera>(); }
  Engine engine;
};

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneOnAnActiveObject) {
  EXPECT_EQ(Camera::main(*engine.scene()), nullptr);
  Camera& a = camera("A");
  Camera& b = camera("B");
  EXPECT_EQ(Camera::main(*engine.scene()), &a);
  a.setEnabled(false);
  EXPECT_EQ(Camera::main(*engine.scene()), &b);
  // Enabled again, A is ruled out only by its inactive object, so the two conditions are tested
  // apart.
  a.setEnabled(true);
  a.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(*engine.scene()), &b);
}

// The ray starts on the near plane, not in the eye: with the eye at (1, 2, 3) looking along +x,
// its origin is (1 + nearClipPlane, 2, 3).
TEST_F(CameraTest, TheRayThroughTheCentreGoesAlongTheCamerasForward) {
  Camera& c = camera("Eye");
  c.transform().setPosition({1, 2, 3});
  c.transform().setRotation(Quat::euler(0, 90, 0));  // looking along +x
  Ray r = c.screenPointToRay({0.5f, 0.5f});
  expectNear(r.direction, {1, 0, 0});
  expectNear(r.origin, Vec3{1, 2, 3} + Vec3{1, 0, 0} * c.nearClipPlane);
}

// Picture points run from 0 to 1 with y = 1 at the top. The field of view is the vertical one, and
// the aspect widens it sideways: the corner (1, 1) gives (2, 1, 1), about (0.82, 0.41, 0.41) once
// normalised.
TEST_F(CameraTest, TheEdgesOfThePictureAreHalfTheFieldOfViewAway) {
  Camera& c = camera("Eye");
  c.fieldOfView = 90;
  c.aspect = 2;
  struct Case {
    Vec2 point;
    Vec3 along;  // before normalising: one unit ahead, tan(45°) = 1 up, twice that sideways
  };
  const Case cases[] = {
      {{0.5f, 1.0f}, {0, 1, 1}}, {{0.5f, 0.0f}, {0, -1, 1}}, {{1.0f, 0.5f}, {2, 0, 1}},
      {{0.0f, 0.5f}, {-2, 0, 1}}, {{1.0f, 1.0f}, {2, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.point.x) + "," + std::to_string(k.point.y));
    Ray r = c.screenPointToRay(k.point);
    expectNear(r.direction, normalized(k.along));
    EXPECT_NEAR(length(r.direction), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace bs::test
