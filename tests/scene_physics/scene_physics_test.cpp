// Physics as the game's components meet it: projectiles pushed by a force, trigger entries that reach disabled
// components, collisions told to both sides, and the character controller walking into a goal.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"

namespace bs {
namespace {

// The log of callbacks in the order they ran. An entry reads "Zone<Bullet2" for a trigger (own
// name, then the other's tag) and "shot!Wall" for a collision (own name, then the other's name).
struct Hits {
  std::vector<std::string> entries;
};
// Points at the running fixture's `hits` without owning it. SetUp must set it before a frame runs,
// since the recording components dereference it unchecked.
Hits* gHits = nullptr;

class HitZone : public Component {
 public:
  void onTriggerEnter(Collider& other) override { gHits->entries.push_back(gameObject().name() + "<" + other.gameObject().tag()); }
  void onCollisionEnter(const Collision& c) override { gHits->entries.push_back(gameObject().name() + "!" + c.gameObject->name()); }
};

class DestroyOnTouch : public Component {
 public:
  void onTriggerEnter(Collider&) override { destroy(gameObject()); }
};

// A hit zone as the soldiers have one: it spends what enters it.
class Spender : public Component {
 public:
  // The entry is recorded before the destroy, while the other object's tag can still be read.
  void onTriggerEnter(Collider& other) override {
    gHits->entries.push_back(gameObject().name() + "<" + other.gameObject().tag());
    destroy(other.gameObject());
  }
};

class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bs::log().clear();
    gHits = &hits;
    engine.newScene("Test");
  }
  Scene& scene() { return *engine.scene(); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 50.0f);
  }
  GameObject& zone(const std::string& name, Vec3 at, Vec3 size) {
    GameObject& z = scene().create(name);
    z.transform().setPosition(at);
    BoxCollider& box = z.add<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return z;
  }
  GameObject& bullet(const std::string& tag, Vec3 at, int layer = 0) {
    GameObject& tmpl = engine.templates().create("bullet");
    tmpl.setTag(tag);
    tmpl.setLayer(layer);
    tmpl.add<SphereCollider>().radius = 0.05f;
    tmpl.add<Rigidbody>().useGravity = false;
    return scene().instantiate(tmpl, at, Quat::identity());
  }
  Engine engine;
  Hits hits;
};

// 2000 / 50 gives 40 units/s. The new speed already moves the body within the same step, so it
// ends at 0.8 rather than 0.
TEST_F(PhysicsSceneTest, AForceOf2000OnMassOneLaunchesAt40AfterOneStep) {
  GameObject& b = bullet("Bullet", {0, 0, 0});
  b.get<Rigidbody>()->addForce(b.transform().forward() * 2000.0f);
  step();
  EXPECT_NEAR(b.get<Rigidbody>()->velocity().z, 40.0f, 1e-3f);
  EXPECT_NEAR(b.transform().position().z, 40.0f / 50.0f, 1e-3f) << "the object follows its body";
}

TEST_F(PhysicsSceneTest, TriggerEntryReachesADisabledComponentAndBothSidesHearIt) {
  GameObject& z = zone("Zone", {0, 0, 10}, {4, 4, 0.1f});
  HitZone& listener = z.add<HitZone>();
  listener.setEnabled(false);  // a dormant shooter still takes hits
  GameObject& b = bullet("Bullet2", {0, 0, 0});
  b.add<HitZone>();
  b.get<Rigidbody>()->addForce({0, 0, 6000});  // 120 units/s: 2.4 units a step, far more than the zone is thick
  step(10);
  // The fifth step carries the bullet from 9.6 to 12, over the whole zone, and the sweep still
  // finds it. One entry a side shows that the remaining steps repeat nothing. The zone was given
  // no tag, hence "Untagged".
  EXPECT_EQ(hits.entries, (std::vector<std::string>{"Zone<Bullet2", "bullet<Untagged"}));
}

// An object destroyed in a callback still hears, with all its components, the entries of that frame; other
// objects no longer hear of it.
TEST_F(PhysicsSceneTest, AnObjectDestroyedDuringDispatchStillHearsTheEntryItDiedOf) {
  GameObject& z = zone("Zone", {0, 0, 2}, {4, 4, 0.1f});
  z.add<HitZone>();
  GameObject& b = bullet("Bullet", {0, 0, 0});
  b.add<DestroyOnTouch>();
  // The order of adding matters: the destroy is asked for first, and this listener must still get
  // the same entry.
  b.add<HitZone>();  // after DestroyOnTouch
  b.get<Rigidbody>()->addForce({0, 0, 2000});
  step(10);
  EXPECT_EQ(hits.entries, (std::vector<std::string>{"Zone<Bullet", "bullet<Untagged"}));
  EXPECT_EQ(scene().find("/bullet").get(), nullptr);
}

TEST_F(PhysicsSceneTest, AProjectileIsSpentByTheFirstHitZoneOnItsWayEvenWhenTheZonesWereMadeFarFirst) {
  // Made in the reverse of the order the bullet meets them, so dispatching by creation would put
  // "Far" first and fail the test.
  for (auto [name, z] : {std::pair{"Far", 3.0f}, {"Middle", 2.0f}, {"Near", 1.0f}})
    zone(name, {0, 0, z}, {4, 4, 0.1f}).add<Spender>();
  GameObject& b = bullet("Bullet", {0, 0, 0});
  b.add<HitZone>();
  b.get<Rigidbody>()->addForce({0, 0, 12000});  // 240 units/s: all three zones in the first step
  step(3);
  EXPECT_EQ(hits.entries, (std::vector<std::string>{"Near<Bullet", "bullet<Untagged", "bullet<Untagged",
                                                    "bullet<Untagged"}))
      << "only the first zone spends it; the projectile itself hears every zone it met in that frame";
}

// The wall's box is no trigger, so both sides get onCollisionEnter. Unhindered, the shot would
// cover 2.4 units a step and be at 12 after five.
TEST_F(PhysicsSceneTest, ABodyHittingAWallIsToldAndSoIsTheWall) {
  GameObject& wall = scene().create("Wall");
  wall.transform().setPosition({0, 0, 3});
  wall.add<BoxCollider>().size = {4, 4, 0.1f};
  wall.add<HitZone>();
  GameObject& b = bullet("enebullet", {0, 0, 0});
  // Collision entries carry names, not tags, so the shot gets a name unlike its tag.
  b.setName("shot");
  b.add<HitZone>();
  b.get<Rigidbody>()->addForce({0, 0, 6000});
  step(5);
  EXPECT_EQ(hits.entries, (std::vector<std::string>{"shot!Wall", "Wall!shot"}));
  EXPECT_LT(b.transform().position().z, 3.0f) << "it stops at the wall";
}

TEST_F(PhysicsSceneTest, InactiveZonesDoNotTriggerUntilActivated) {
  GameObject& z = zone("Zone", {0, 0, 0}, {2, 2, 2});
  z.add<HitZone>();
  z.setActive(false);
  GameObject& player = scene().create("Player");
  player.setTag("Player");
  player.transform().setPosition({0, 1, -5});
  CharacterController& body = player.add<CharacterController>();
  step();
  body.move({0, 0, 5});  // straight through where the inactive zone stands
  step();
  EXPECT_NEAR(player.transform().position().z, 0.0f, 1e-4f);
  EXPECT_TRUE(hits.entries.empty());
  // The player steps back out before the zone is activated, so that the one entry expected comes
  // from walking in, not from already standing inside.
  body.move({0, 0, -5});
  step();
  z.setActive(true);
  step();
  body.move({0, 0, 5});
  step();
  EXPECT_EQ(hits.entries, (std::vector<std::string>{"Zone<Player"}));
}

// The zone spans z 4 to 6, between the old place and the new one, so a sweep from 0 to 20 would
// log an entry.
TEST_F(PhysicsSceneTest, APlacedBodyIsTeleportedNotSwept) {
  GameObject& z = zone("Goal", {0, 0, 5}, {2, 2, 2});
  z.add<HitZone>();
  GameObject& player = scene().create("Player");
  player.setTag("Player");
  CharacterController& body = player.add<CharacterController>();
  step();
  player.transform().setPosition({0, 0, 20});  // placed past the goal, as a mission start would
  step(2);
  EXPECT_TRUE(hits.entries.empty());
  // Ending at 19.9 shows that the controller moves on from where it was placed, not from its old
  // position. The transform is read without another step.
  body.move({0, 0, -0.1f});
  EXPECT_NEAR(player.transform().position().z, 19.9f, 1e-3f);
}

TEST_F(PhysicsSceneTest, RaycastNamesTheColliderAndItsObject) {
  GameObject& wall = scene().create("Wall");
  wall.transform().setPosition({0, 0, 10});
  wall.setLayer(8);
  wall.add<BoxCollider>().size = {4, 4, 1};
  step();
  RaycastHit hit;
  ASSERT_TRUE(raycast(scene(), {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject().name(), "Wall");
  // The wall is 1 thick around z = 10, so its near face is at 9.5. The two casts below miss it by
  // leaving out its layer and by stopping at 9.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  EXPECT_FALSE(raycast(scene(), {0, 0, 0}, {0, 0, 1}, hit, kInfinity, physics::withoutLayer(physics::kAllLayers, 8)));
  EXPECT_FALSE(raycast(scene(), {0, 0, 0}, {0, 0, 1}, hit, 9.0f));
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

TEST(PhysicsSceneLifetime, ADestroyedProjectileLeavesNothingBehindForLaterSteps) {
  Engine engine;
  Scene& scene = engine.newScene();
  GameObject& tmpl = engine.templates().create("bullet");
  tmpl.add<SphereCollider>().radius = 0.05f;  // the collider goes before the body when the object is freed
  tmpl.add<Rigidbody>().useGravity = false;
  for (int i = 0; i < 20; ++i) {
    GameObject& b = scene.instantiate(tmpl, {0, 0, static_cast<float>(i)}, Quat::identity());
    b.get<Rigidbody>()->addForce({0, 0, 2000});
    // Delays of 0, 0.05, 0.1 and 0.15 s make bodies go while others still fly. The 30 frames below
    // last 0.6 s, well past the longest delay.
    scene.destroy(b, 0.05f * static_cast<float>(i % 4));
  }
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 50.0f);
  // The template lives in the engine's templates, not in this scene, so the count can reach zero.
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The game's layer matrix (from its project settings) holds in every scene's physics: two projectiles of a layer
// kept apart from itself fly through each other, where otherwise they collide.
TEST_F(PhysicsSceneTest, ProjectilesOfALayerKeptApartFromItselfFlyThroughEachOther) {
  for (bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "apart" : "meeting");
    hits.entries.clear();
    physics::layerMatrix() = {};
    physics::layerMatrix().setMeet(8, 8, !apart);
    engine.newScene("Test");
    GameObject& a = bullet("Bullet", {0, 0, 0}, 8);
    GameObject& b = bullet("Bullet2", {0, 0, 4}, 8);
    for (GameObject* o : {&a, &b}) o->add<HitZone>();
    a.get<Rigidbody>()->addForce({0, 0, 2000});
    b.get<Rigidbody>()->addForce({0, 0, -2000});
    step(10);
    EXPECT_EQ(hits.entries.empty(), apart);
    EXPECT_EQ(a.transform().position().z > 4, apart) << "the first flew on past where the second started";
  }
  physics::layerMatrix() = {};
}

}  // namespace
}  // namespace bs
