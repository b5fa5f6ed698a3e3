// The small animators: facing a target, orbiting, spinning, running, ending after a delay, and the scene changer.
#include "effects/animators.h"
#include "effects/mouse_tgt.h"
#include "effects/register_effects_types.h"
#include "effects/scene_master.h"
#include "effects_fixture.h"
#include "flow/jump_scene.h"
#include "platform/anim/animation.h"
#include "platform/render/camera.h"
#include "platform/render/pointer.h"

namespace bs {
namespace {

// Tests build objects in the fixture's empty scene, step a chosen number of frames, and read back
// transforms, liveness, log lines or the current scene. Components are set up before the first
// step, because that step is when they first act. The fixture's TearDown compares the engine's
// stopped callbacks with expectedStops, so a test that provokes one has to set that count itself.
// SceneChanger further down reuses this fixture with a table of cases.
class AnimatorTest : public test::EffectsTest {};

// The comparison is by distance and strict, so the tolerance is in world units for positions and
// roughly radians for unit directions.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return length(a - b) < tolerance; }

TEST_F(AnimatorTest, LookAtKeepsFacingItsTargetOnceEnabled) {
  GameObject& enemy = object("Enemy");
  GameObject& player = object("Player");
  player.transform().setPosition({10, 0, 10});
  LookAt& look = enemy.add<LookAt>();
  look.target = player;
  look.setEnabled(false);  // dormant until its encounter starts
  step();
  EXPECT_TRUE(near(enemy.transform().forward(), {0, 0, 1}));
  look.setEnabled(true);
  step();
  // From the origin to (10, 0, 10) is halfway between +x and +z, a turn of 45 degrees.
  EXPECT_TRUE(near(enemy.transform().forward(), normalized(Vec3{1, 0, 1})));
  EXPECT_TRUE(near(enemy.transform().up(), {0, 1, 0})) << "upright";
  // Moving the target without touching LookAt shows that its position is read again in a later
  // frame, not just once.
  player.transform().setPosition({-5, 0, 0});
  step();
  EXPECT_TRUE(near(enemy.transform().forward(), {-1, 0, 0}));
}

TEST_F(AnimatorTest, LookAtWithoutATargetLeavesTheRotationAlone) {
  GameObject& o = object("Enemy");
  // A tilted start, rather than identity, makes a reset of the rotation visible.
  Quat turned = Quat::axisAngle({1, 1, 0}, 40);
  o.transform().setRotation(turned);
  o.add<LookAt>();
  step(3);
  EXPECT_EQ(o.transform().rotation(), turned);
}

TEST_F(AnimatorTest, AutoDestroyEndsItsObjectAfterItsDelayOfGameTime) {
  // 1/64 has an exact binary form, so the frame times add up without rounding and the boundary
  // between frame 32 and frame 33 is sharp.
  constexpr float dt = 1.0f / 64;  // 0.5 s is exactly 32 frames
  GameObject& o = object("Shot");
  o.add<AutoDestroy>().DestroyTime = 0.5f;
  // The plain reference dangles once the object is destroyed; the Ref can still be asked whether
  // it is alive.
  Ref<GameObject> shot = o;
  step(32, dt);
  EXPECT_TRUE(shot.alive());
  step(1, dt);
  EXPECT_FALSE(shot.alive());
}

TEST_F(AnimatorTest, AutoDestroyWaitsWhileTimeStands) {
  GameObject& o = object("Shot");
  o.add<AutoDestroy>();
  Ref<GameObject> shot = o;
  engine.setTimeScale(0);
  step(300);
  EXPECT_TRUE(shot.alive());
  engine.setTimeScale(1);
  // 300 frames at time scale 0 used up none of the delay. These 121 frames of 1/60 s, about 2.02
  // s, are enough to pass the default DestroyTime.
  step(121);
  EXPECT_FALSE(shot.alive());
}

TEST_F(AnimatorTest, Roter3OrbitsItsCentrePoint25DegreesASecond) {
  GameObject& centre = object("Centre");
  centre.transform().setPosition({1, 5, 1});
  GameObject& o = object("Moon");
  o.transform().setPosition({11, 0, 1});
  o.add<roter3>().centerpoint = centre;
  // 32 frames of 1/32 s make exactly one second, hence one turn of 25 degrees. The offset from the
  // centre is (10, -5, 0), so the radius is 10 and the height stays 0: the moon ends near (10.06,
  // 0, -3.23).
  step(32, 1.0f / 32);
  float a = 25 * kDegToRad;
  // A positive turn about up carries +x towards -z.
  EXPECT_TRUE(near(o.transform().position(), {1 + 10 * std::cos(a), 0, 1 - 10 * std::sin(a)}, 1e-3f));
  EXPECT_NEAR(angle(o.transform().rotation(), Quat::identity()), 25, 1e-2f) << "it turns as it goes round";
}

TEST_F(AnimatorTest, RandomRotateTurnsFasterEveryFrame) {
  GameObject& o = object("Debris");
  // A copy of the shared generator foretells the numbers the component will draw without using
  // them up. The draws below must keep the component's order: the angle first, then the increase.
  Random upcoming = random();
  float rot = upcoming.value() * 360;
  float add = upcoming.range(720, 3600);
  o.add<RandomRotate>();
  Quat expected = Quat::identity();
  for (int frame = 0; frame < 4; ++frame) {
    step();
    // The turns accumulate: frame 0 adds rot, frame 1 rot + add, frame 2 rot + 2 add, so after
    // three frames the total is 3 rot + 3 add. Frame time plays no part in it.
    expected = expected * Quat::axisAngle(Vec3::forward(), rot + add * static_cast<float>(frame));
    EXPECT_LT(angle(o.transform().rotation(), expected), 0.05f) << "frame " << frame + 1;
  }
  EXPECT_TRUE(near(o.transform().forward(), {0, 0, 1})) << "about its own z axis";
}

TEST_F(AnimatorTest, RunanimPlaysTheRunClipOnItsFigure) {
  GameObject& figure = object("Soldier");
  figure.add<Animation>();
  // The driver and the figure are separate objects, so the clip has to be played through the
  // player reference.
  object("Driver").add<Runanim>().player = figure;
  step();
  EXPECT_EQ(figure.get<Animation>()->lastClip(), "Run_Forward_Weapon");
}

TEST_F(AnimatorTest, MouseTgtAimsAlongTheCamerasRayThroughThePointer) {
  GameObject& eye = object("Camera");
  eye.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));  // looking along +x
  Camera& camera = eye.add<Camera>();
  GameObject& gun = object("Gun");
  gun.transform().setPosition({0, -1, 0});
  gun.add<MouseTgt>();
  pointerPosition() = {0.5f, 0.5f};
  step();
  // The gun sits one unit below the camera, yet its aim is level: it takes the direction of the
  // ray and is not tilted by its own offset.
  EXPECT_TRUE(near(gun.transform().forward(), {1, 0, 0}));
  pointerPosition() = {0.5f, 1.0f};  // the top edge: half the field of view up
  step();
  // The pointer position is shared state outside the fixture, so it goes back to the centre for
  // the tests that follow.
  pointerPosition() = {0.5f, 0.5f};
  // Half the vertical field of view, in degrees, gives the rise of the top-edge ray for each unit
  // forward.
  float up = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
  EXPECT_TRUE(near(gun.transform().forward(), normalized(Vec3{1, up, 0}), 1e-3f));
}

TEST_F(AnimatorTest, MouseTgtWithoutACameraStaysPut) {
  GameObject& gun = object("Gun");
  gun.add<MouseTgt>();
  step();
  EXPECT_EQ(gun.transform().rotation(), Quat::identity());
  // The missing camera ends the callback once, and TearDown expects that count.
  expectedStops = 1;
}

TEST_F(AnimatorTest, EveryEffectNameIsRegistered) {
  TypeRegistry types;
  registerEffectsTypes(types);
  for (const char* name :
       {"BeamParam", "BeamLine", "GeroBeam", "GeroBeamHit", "BeamWave", "BM_WaveEffect", "Create_MyLineMesh",
        "BeamCollision", "GetColor_BeamLine", "GetColor_Flash", "GetColor_Particle", "Flash", "RandomRotate",
        "roter3", "LookAt", "MouseTgt", "Runanim", "AutoDestroy", "SceneMaster", "csAnimationPlay", "ShooterRotate",
        "ShotParticleEmitter", "ShotParticle_Scale", "ScaleWiggle"})
    EXPECT_NE(types.find(name), nullptr) << name;
}

// The player's body runs into an object; what happens depends on its tag and whether it carries a JumpScene.
struct ChangerCase {
  const char* tag;
  bool jump;
  // The whole log after the move, in order; an empty list means nothing may be logged.
  std::vector<std::string> log;
  std::string sceneAfter;
  friend std::ostream& operator<<(std::ostream& os, const ChangerCase& c) {
    return os << c.tag << (c.jump ? " with" : " without") << " a JumpScene";
  }
};

class SceneChanger : public AnimatorTest, public ::testing::WithParamInterface<ChangerCase> {};

TEST_P(SceneChanger, TheBodyRunningIntoAnObjectMayChangeTheScene) {
  const ChangerCase& c = GetParam();
  // JumpScene refers to scenes by their place in this list, so index 2 is Garage.
  engine.setBuildList({"MainMenu", "GamePlay", "Garage"});
  engine.setSceneLoader([](Engine& e, const std::string& name, int index) {
    return std::make_unique<Scene>(e, name, index);
  });
  GameObject& door = object("Door");
  door.setTag(c.tag);
  // The door sleeps while it is put together, so its collider wakes with the final size, and the
  // tag and JumpScene are in place before anything can touch it.
  door.setActive(false);
  door.transform().setPosition({0, 1, 3});
  door.add<BoxCollider>().size = {4, 4, 1};
  if (c.jump) door.add<JumpScene>().scene_index = 2;
  door.setActive(true);
  GameObject& player = object("Player");
  player.transform().setPosition({0, 1, 0});
  CharacterController& body = player.add<CharacterController>();
  player.add<SceneMaster>();
  // One frame lets the components start, and the log is cleared after it so that only lines caused
  // by the collision are compared.
  step();
  bs::log().clear();
  // The door's near face is at z = 3 - 0.5 = 2.5, so a move of 3 from z = 0 runs into it.
  body.move({0, 0, 3});
  // The jump may replace the scene in these frames, so door, player and body must not be used
  // afterwards.
  step(2);
  EXPECT_EQ(bs::log().lines(), c.log);
  EXPECT_EQ(engine.scene()->name(), c.sceneAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Doors, SceneChanger,
    ::testing::Values(
        ChangerCase{"SceneChanger", true, {"SceneChanger_Detected", "SceneChange:2"}, "Garage"},
        ChangerCase{"SceneChanger", false, {"SceneChanger_Detected"}, "Test"},
        ChangerCase{"Untagged", true, {}, "Test"}));

}  // namespace
}  // namespace bs
