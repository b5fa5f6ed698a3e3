// The player's weapons: projectile shots from the fire buttons, the beam weapon's single shots and its timed ultra
// beam, the SMG's animation companion, and the behaviours projectile templates carry.
#include "combat/dualgun.h"
#include "combat/multi_shooter.h"
#include "combat/projectiles.h"
#include "combat/shooting.h"
#include "combat_fixture.h"
#include "effects/gero_beam.h"
#include "effects/gero_beam_hit.h"
#include "effects/scale_wiggle.h"
#include "effects/shot_particle_emitter.h"
#include "effects/shot_particle_scale.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace bs::test {
namespace {

// Helpers for the weapon tests. The pieces they wire together are placed in the scene first, then
// play() starts it, and presses and steps come after that.
class WeaponTest : public CombatTest {
 protected:
  // The handler is looked up by name in the target's own type, so a test binds a button to a
  // method by its string name. The trailing 0 is the binding's argument value; the handlers bound
  // in these tests are named without one.
  Button& button(const std::string& name, Component& target, const std::string& method) {
    Button& b = object(name).add<Button>();
    b.onClick.push_back({Ref<Component>(&target), target.type().method(method), 0});
    return b;
  }
  GameObject& model(const std::string& name, GameObject* parent) {
    GameObject& m = object(name, parent);
    m.add<Animation>();
    return m;
  }
  // A gun at 1 unit height, its muzzle turned 90 degrees to the right (+x), with four animated parts.
  Shooting& gun(const std::string& tag) {
    // The parts are children of the weapon and each has its own Animation, so plays can be counted
    // part by part. The AudioSource sits on the weapon itself, beside the Shooting component. A
    // test that needs a broken gun changes the returned component before play().
    GameObject& weapon = object("Gun");
    weapon.transform().setPosition({0, 1, 0});
    weapon.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    weapon.add<AudioSource>();
    Shooting& s = add<Shooting>(weapon, "Shooting");
    s.gun1 = &model("Body", &weapon);
    s.gun2 = &model("Slide", &weapon);
    s.gun3 = &model("Magazine", &weapon);
    s.gun4 = &model("Sight", &weapon);
    s.bullet = Prefab(&projectileTemplate(tag));
    return s;
  }
  // Counts how often this part started the clip since the scene was built. The count is never
  // reset, so repeated shots add up.
  int clipPlays(const Ref<GameObject>& part, const std::string& clip) { return part->get<Animation>()->playCount(clip); }
};

TEST_F(WeaponTest, EachOfTheFiveFireButtonsShootsOneProjectileAlongTheMuzzleWithTheGunAnimations) {
  Shooting& s = gun("Bullet2");
  std::vector<Button*> buttons;
  for (const char* method : {"Fire", "fire2", "fire3", "fire4", "fire5"}) buttons.push_back(&button(method, s, method));
  play();
  // Counts are cumulative over the five buttons: after the third press there must be 3
  // projectiles, 3 plays on each part and 3 sounds. A button that fired twice, or not at all,
  // shows up at its own turn through the trace.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i]->gameObject().name());
    press(*buttons[i]);
    EXPECT_EQ(spawnsOf("Bullet2"), static_cast<int>(i) + 1);
    for (const Ref<GameObject>& part : {s.gun1, s.gun2, s.gun3, s.gun4})
      EXPECT_EQ(clipPlays(part, "Take 001"), static_cast<int>(i) + 1);
    EXPECT_EQ(s.get<AudioSource>()->playCount(), static_cast<int>(i) + 1);
  }
  GameObject* shot = nullptr;
  // Keeps the last match, so which of the five shots is picked depends on the visiting order. That
  // does not matter here, because they all leave the same muzzle in the same direction.
  scene().forEachObject([&](GameObject& o) { shot = o.name() == "Bullet2" ? &o : shot; });
  step();
  // 2000 on a mass of 1 for one step: 40 units a second, along the muzzle's forward (+x here).
  Vec3 v = shot->get<Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 40.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  EXPECT_EQ(shot->compareTag("Bullet2"), true);
}

TEST_F(WeaponTest, TwoButtonsInOneFrameFireTwiceAndRestartEverythingTwice) {
  Shooting& s = gun("Bullet");
  Button& a = button("A", s, "Fire");
  Button& b = button("B", s, "fire4");
  play();
  // Both presses go into one posted callback, so both handlers run before the step ends. The
  // counts of 2 below show that the second shot is not merged with the first and that each restart
  // of a clip or sound is counted.
  engine.post("two fingers", [&] {
    a.press();
    b.press();
  });
  step();
  EXPECT_EQ(spawnsOf("Bullet"), 2);
  EXPECT_EQ(clipPlays(s.gun3, "Take 001"), 2);
  EXPECT_EQ(s.get<AudioSource>()->playCount(), 2);
}

TEST_F(WeaponTest, AProjectileThatHitsNothingIsGoneFiveSecondsAfterTheShot) {
  Shooting& s = gun("Bullet3");
  Button& fire = button("Fire", s, "fire3");
  play();
  press(fire);
  // The time is read after the press, so the limits below are measured from the shot. One check
  // sits 0.05 s before the five seconds and the other one step after, which leaves room for the
  // step in which the removal happens.
  const double shotAt = engine.clock().time;
  while (engine.clock().time < shotAt + 4.95) step();
  EXPECT_EQ(alive("Bullet3"), 1);
  while (engine.clock().time < shotAt + 5.0 + kDt) step();
  EXPECT_EQ(alive("Bullet3"), 0);
}

TEST_F(WeaponTest, AMissingGunPartMeansNoShotAndNoSound) {
  Shooting& s = gun("Bullet");
  // The shot works through the parts in order, so a null third part stops it after gun1 and gun2
  // have played but before the projectile and the sound. That order is what the three expectations
  // below pin down.
  s.gun3 = nullptr;
  Button& fire = button("Fire", s, "Fire");
  play();
  press(fire);
  EXPECT_EQ(spawnsOf("Bullet"), 0);
  EXPECT_EQ(s.get<AudioSource>()->playCount(), 0);
  EXPECT_EQ(clipPlays(s.gun2, "Take 001"), 1) << "the parts before it did play";
  // Breaking off at the null part is the wanted outcome here, so that one stop is declared as
  // expected.
  expectedStops = 1;
}

TEST_F(WeaponTest, TheSmgCompanionIdlesFromTheStartAndPlaysItsShotOnRequest) {
  GameObject& weapon = object("SMG");
  dualgun& d = add<dualgun>(weapon, "dualgun");
  // The model is a child with a different name, so the later count of objects called "SMG" sees
  // only the weapon.
  d.fire = &model("Model", &weapon);
  Button& fire = button("Fire", d, "firing");
  play();
  EXPECT_EQ(d.fire->get<Animation>()->lastClip(), "SMG_idle");
  press(fire);
  EXPECT_EQ(d.fire->get<Animation>()->lastClip(), "SMG_fire1shot");
  EXPECT_EQ(alive("SMG"), 1);
  EXPECT_TRUE(spawns.empty()) << "it spawns nothing";
}

// ---- the beam weapon -------------------------------------------------------------------------------------------

class BeamWeaponTest : public WeaponTest {
 protected:
  // The beam weapon at 1 unit height facing +z, with its rapid-fire object, its ultra button and its gun model.
  void build(bool continuousBeamFollows) {
    // Everything is wired before play() at the end, so the components start with their references
    // in place. A test calls this once per scene, before it uses the pointers below.
    weapon = &object("BeamGun");
    weapon->transform().setPosition({0, 1, 0});
    BeamParam& look = weapon->add<BeamParam>();
    // The tests look for these values on what the weapon spawns. Scale 2 gives a single shot's
    // ring a size of 0.5 and the ultra beam's ring a size of 2.
    look.BeamColor = {0.2f, 1, 0.3f, 1};
    look.Scale = 2;
    look.MaxLength = 16;
    multi = &add<MultiShooter>(*weapon, "MultiShooter");

    // Created inactive, so it fires nothing until the ultra beam switches it on. Its projectiles
    // are tagged Bullet5, which lets the tests count rapid fire apart from the beams.
    rapid = &object("UltraShooting", weapon, false);
    rapid->add<AudioSource>();
    add<UltraShooting>(*rapid, "UltraShooting").bullet = Prefab(&projectileTemplate("Bullet5"));
    multi->UltraShooting = rapid;

    ultraButton = &button("UltraButton", *multi, "gerobeamshot");
    multi->ultra_fire_btn = &ultraButton->gameObject();
    multi->gun = &model("SMG", weapon);
    multi->Shot1 = Prefab(&beamShotTemplate());
    multi->Shot2 = Prefab(&continuousBeamTemplate(continuousBeamFollows));
    multi->Wave = Prefab(&waveTemplate());
    play();
  }
  // A continuous beam as the content makes it, which fades out and ends once told to.
  GameObject& continuousBeamTemplate(bool follows) {
    // The streak template is made first because the emitter below holds a Prefab of it. Each
    // streak removes itself after half a second.
    GameObject& streak = templateObject("Streak");
    streak.add<LineRenderer>();
    streak.add<ShotParticle_Scale>();
    streak.add<AutoDestroy>().DestroyTime = 0.5f;

    GameObject& root = templateObject("Shot2");
    // bGero is the one setting that differs between a beam that turns with the gun and one that
    // stays as fired.
    root.add<BeamParam>().bGero = follows;
    root.add<GeroBeam>();
    root.add<LineRenderer>().positionCount = 17;
    GameObject& hit = templateObject("GeroBeamHit", &root);
    hit.add<GeroBeamHit>();
    templateObject("GeroParticleA", &hit).add<ParticleSystem>().emissionRate = 30;
    templateObject("GeroParticleB", &hit).add<ParticleSystem>().emissionRate = 20;
    templateObject("BeamFlash", &hit).add<SpriteRenderer>();
    templateObject("ShotParticle_Emitter", &root).add<ShotParticleEmitter>().ShotParticle = Prefab(&streak);
    GameObject& flash = templateObject("BeamFlash", &root);
    flash.add<MeshRenderer>();
    flash.add<ScaleWiggle>();
    return root;
  }
  // The last clip started, not necessarily one still running. An unchanged value therefore means
  // that no other clip has begun since.
  const std::string& gunClip() { return multi->gun->get<Animation>()->lastClip(); }
  // Stops at the first frame whose time has reached t, so it can overshoot by up to one step. It
  // does nothing if t has already passed.
  void runUntil(double t) {
    while (engine.clock().time < t) step();
  }

  // Filled by build() and null until then. They point into the current scene, so after a scene
  // change build() must run again before they are used.
  GameObject* weapon = nullptr;
  MultiShooter* multi = nullptr;
  GameObject* rapid = nullptr;
  Button* ultraButton = nullptr;
};

TEST_F(BeamWeaponTest, ABeamShotTakesTheWeaponsLookAndLeavesAQuarterSizedRing) {
  build(true);
  Button& fire = button("Fire", *multi, "beamshot");
  press(fire);
  ASSERT_EQ(spawnsOf("Shot1"), 1);
  ASSERT_EQ(spawnsOf("Wave"), 1);
  GameObject* beam = nullptr;
  GameObject* ring = nullptr;
  scene().forEachObject([&](GameObject& o) {
    if (o.name() == "Shot1") beam = &o;
    if (o.name() == "Wave") ring = &o;
  });
  EXPECT_EQ(beam->get<BeamParam>()->BeamColor, (Color{0.2f, 1, 0.3f, 1}));
  EXPECT_EQ(beam->get<BeamParam>()->Scale, 2.0f);
  EXPECT_EQ(beam->transform().parentObject(), nullptr) << "a single shot is not attached";
  // A quarter of the weapon's Scale: 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(ring->transform().localScale().y, 0.5f);
  EXPECT_EQ(ring->get<BeamWave>()->col, (Color{0.2f, 1, 0.3f, 1}));
  // Turned 90 degrees about its own left axis: the ring lies across the beam, its up axis facing back along it.
  EXPECT_NEAR(ring->transform().up().z, -1.0f, 1e-5f);
}

TEST_F(BeamWeaponTest, TheUltraBeamTransformsThenBeamsFromOnePointEightToThirteenSecondsAfterThePress) {
  build(true);
  press(*ultraButton);
  // All later times are offsets from this moment. Checks come 0.05 s before a change and one step
  // after it, so each change is pinned to a narrow window.
  const double pressed = engine.clock().time;
  // Transforming.
  EXPECT_FALSE(ultraButton->gameObject().activeSelf()) << "hidden at once";
  EXPECT_EQ(gunClip(), "SMGToSniper");
  runUntil(pressed + 1.75);
  EXPECT_FALSE(rapid->activeSelf());
  EXPECT_FALSE(multi->nowShot().alive());
  EXPECT_EQ(spawnsOf("Bullet5"), 0);

  // Beaming.
  runUntil(pressed + 1.8 + kDt);
  EXPECT_TRUE(rapid->activeSelf());
  ASSERT_TRUE(multi->nowShot().alive());
  GameObject& beam = *multi->nowShot();
  EXPECT_EQ(beam.transform().parentObject(), weapon);
  // The weapon's Scale of 2 lands on the beam's own transform; the parent's transform was never
  // scaled.
  EXPECT_FLOAT_EQ(beam.transform().localScale().x, 2.0f);
  EXPECT_EQ(beam.get<BeamParam>()->BeamColor, (Color{0.2f, 1, 0.3f, 1}));
  ASSERT_EQ(spawnsOf("Wave"), 1);
  GameObject* ring = nullptr;
  scene().forEachObject([&](GameObject& o) { ring = o.name() == "Wave" ? &o : ring; });
  EXPECT_FLOAT_EQ(ring->transform().localScale().x, 2.0f) << "the ultra beam's ring keeps its size";
  EXPECT_EQ(ring->get<BeamWave>()->col, (Color{0.2f, 1, 0.3f, 1}));

  // Counted from here because rapid fire may already have shot in the step that switched it on.
  // The 100 steps are 2 s at 50 steps a second, well inside the 11.2 s the beam lasts.
  const int before = spawnsOf("Bullet5");
  step(100);
  EXPECT_EQ(spawnsOf("Bullet5"), before + 100) << "one projectile every frame";
  // The sound is started again with every projectile, so its last start must be the current frame.
  EXPECT_EQ(rapid->get<AudioSource>()->lastPlayedFrame(), engine.clock().frameCount);

  runUntil(pressed + 12.95);
  EXPECT_TRUE(rapid->activeSelf());
  EXPECT_EQ(gunClip(), "SMGToSniper");

  // Spent.
  runUntil(pressed + 13.0 + kDt);
  EXPECT_FALSE(rapid->activeSelf());
  EXPECT_EQ(gunClip(), "SniperToSMG");
  ASSERT_TRUE(multi->nowShot().alive());
  // The beam is told to end while it is still alive; it is not destroyed on the spot. Sixty-six
  // frames take about 1.3 s and the wait adds 2 s, so the 4 s run below outlasts both.
  EXPECT_TRUE(multi->nowShot()->get<BeamParam>()->bEnd);
  const int fired = spawnsOf("Bullet5");
  run(4.0f);  // it thins out over some 66 frames, then goes 2 s later
  EXPECT_EQ(spawnsOf("Bullet5"), fired);
  EXPECT_FALSE(multi->nowShot().alive()) << "the beam faded out and ended";
  EXPECT_FALSE(ultraButton->gameObject().activeSelf()) << "once per stay in the scene";
  EXPECT_EQ(ultraButton->press(), PressResult::Inactive);
}

TEST_F(BeamWeaponTest, AFollowingBeamTurnsWithTheGunAndAFreeOneStaysWhereItWasFired) {
  for (bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "bGero set" : "bGero clear");
    // Each pass gets a fresh scene. Without it the second build would add another weapon beside
    // the first, in a scene that is already playing.
    engine.newScene("GamePlay", 0);
    scene().beginBuild();
    build(follows);
    press(*ultraButton);
    run(2.0f);
    ASSERT_TRUE(multi->nowShot().alive());
    // The gun is turned at 2 s, after the beam has appeared at 1.8 s. A following beam must then
    // face +x after a single step, while a free one still faces +z.
    weapon->transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    step();
    Vec3 aim = multi->nowShot()->transform().forward();
    EXPECT_NEAR(aim.x, follows ? 1.0f : 0.0f, 1e-5f);
    EXPECT_NEAR(aim.z, follows ? 0.0f : 1.0f, 1e-5f);
  }
}

TEST_F(BeamWeaponTest, StoppingAfterTheBeamIsAlreadyGoneOnlyEndsTheRapidFire) {
  build(true);
  press(*ultraButton);
  run(2.0f);
  ASSERT_TRUE(multi->nowShot().alive());
  // The beam goes at 2 s and the run ends at 13.5 s, past the stop at 13 s. The stop must then
  // cope with a dead reference and still switch off the rapid fire and play the gun's way back.
  scene().destroy(*multi->nowShot());
  run(11.5f);
  EXPECT_FALSE(rapid->activeSelf());
  EXPECT_EQ(gunClip(), "SniperToSMG");
}

// ---- projectile behaviours ---------------------------------------------------------------------------------------

// Counts the collisions an obstacle is told about, so a test knows the projectile really met it.
class Touches : public Component {
 public:
  int count = 0;
  // Counts only the start of a contact, so staying in touch does not raise it and one meeting
  // gives exactly 1.
  void onCollisionEnter(const Collision&) override { ++count; }
};

// One obstacle and the projectile's expected fate. obstacleIsBody picks a small floating sphere
// with a Rigidbody instead of a fixed wall.
struct BasicBulletCase {
  const char* obstacleTag;
  bool obstacleIsBody;
  bool survives;
  // Gives googletest readable text for the case in its output.
  friend std::ostream& operator<<(std::ostream& os, const BasicBulletCase& c) {
    return os << c.obstacleTag << (c.obstacleIsBody ? " body" : " wall");
  }
};

class BasicBulletMeets : public WeaponTest, public ::testing::WithParamInterface<BasicBulletCase> {};

TEST_P(BasicBulletMeets, OnlyAnotherBulletLeavesItFlying) {
  const BasicBulletCase& c = GetParam();
  GameObject& obstacle = object("Obstacle");
  obstacle.setTag(c.obstacleTag);
  obstacle.transform().setPosition({0, 1, 3});
  if (c.obstacleIsBody) {
    // Without gravity the sphere stays at height 1, in the projectile's path.
    obstacle.add<Rigidbody>().useGravity = false;
    obstacle.add<SphereCollider>().radius = 0.3f;
  } else {
    obstacle.add<BoxCollider>().size = {4, 4, 0.2f};
  }
  Touches& touches = obstacle.add<Touches>();
  GameObject& t = projectileTemplate("Bullet");
  t.add<BasicBullet>();
  play();
  GameObject& p = scene().instantiate(t, {0, 1, 0}, Quat::identity());
  // The push gives 40 units a second, so the 3 units to the obstacle take under 0.1 s of the 0.5 s
  // run. One step covers 0.8 units, more than the wall's 0.2 thickness, which is why the touch
  // count has to prove the meeting.
  p.get<Rigidbody>()->addForce({0, 0, 2000});
  // The projectile may be destroyed during the run, so its fate is asked through a Ref and not
  // through the plain reference.
  Ref<GameObject> projectile = p;
  run(0.5f);
  ASSERT_EQ(touches.count, 1) << "they met";
  EXPECT_EQ(projectile.alive(), c.survives);
}

// The tag decides, not the kind of obstacle: "Bullet" spares the projectile both as a body and as
// a wall. "Bullet2" destroys it, so sharing the first letters is not enough.
INSTANTIATE_TEST_SUITE_P(Obstacles, BasicBulletMeets,
                         ::testing::Values(BasicBulletCase{"Bullet", true, true}, BasicBulletCase{"Bullet2", true, false},
                                           BasicBulletCase{"enebullet", true, false},
                                           BasicBulletCase{"Untagged", false, false},
                                           BasicBulletCase{"Bullet", false, true}));

TEST_F(WeaponTest, ABasicBulletGetsItsSmallPushWhenItStarts) {
  GameObject& t = projectileTemplate("Bullet");
  t.add<BasicBullet>();
  play();
  GameObject& p = scene().instantiate(t, {0, 1, 0}, Quat::identity());
  step();
  // A force of 0.00005 on a mass of 1 for one step of 1/50 s gives 0.000001 units a second. No
  // other force is added, so the tiny value is not hidden by a shot's speed.
  EXPECT_FLOAT_EQ(p.get<Rigidbody>()->velocity().z, 0.00005f / 50);
}

TEST_F(WeaponTest, ABullet5ProjectileLogsEachEnemyItEntersAndHarmsNone) {
  GameObject& enemyZone = object("EnemyZone");
  enemyZone.setTag("enemy");
  enemyZone.transform().setPosition({0, 1, 3});
  BoxCollider& box = enemyZone.add<BoxCollider>();
  // Both boxes are triggers, so the projectile flies through the enemy at 3 and goes on to the
  // crate at 6.
  box.isTrigger = true;
  box.size = {2, 2, 0.5f};
  GameObject& other = object("Crate");
  other.transform().setPosition({0, 1, 6});
  BoxCollider& crate = other.add<BoxCollider>();
  crate.isTrigger = true;
  crate.size = {2, 2, 0.5f};
  GameObject& t = projectileTemplate("Bullet5");
  t.add<Bullet5>();
  play();
  for (int i = 0; i < 2; ++i) {
    GameObject& p = scene().instantiate(t, {0, 1, 0}, Quat::identity());
    p.get<Rigidbody>()->addForce({0, 0, 2000});
    run(0.5f);
  }
  // One log line for each of the two projectiles. The untagged crate they also pass through adds
  // none, otherwise there would be more than 2.
  EXPECT_EQ(logged("enemy"), 2);
  EXPECT_EQ(alive("EnemyZone"), 1);
  EXPECT_EQ(alive("Bullet5"), 2) << "it is not spent on the enemy";
}

}  // namespace
}  // namespace bs::test
