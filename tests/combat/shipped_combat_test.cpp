// The combat content that ships with the game: each weapon fires projectiles of one tag only, whose damage lands a
// soldier's 100 hit points on exactly 0, so no soldier the player meets is left unkillable; the soldier templates
// carry their shooter class dormant; and the gameplay scenes bind each fire-control set to its weapon slot.
#include <set>

#include "app/type_list.h"
#include "combat/multi_shooter.h"
#include "combat/shooting.h"
#include "combat_fixture.h"
#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/ads/local_ads.h"
#include "platform/physics/scene/first_person.h"
#include "platform/ui/layout.h"

namespace bs::test {
namespace {

// Runs the combat checks against the shipped content and the full type list. SetUp does not call
// the base version but does its own preparation, while TearDown does call it.
class ShippedCombat : public CombatTest {
 protected:
  void SetUp() override {
    // The layer names outlive a single test, so they are copied before the content is installed
    // and put back last in TearDown.
    savedLayers = layerNames();
    bs::log().clear();
    kills::reset();
    PlayerHealth::resetStatics();
    gSpawns = &spawns;
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
  }
  void TearDown() override {
    CombatTest::TearDown();
    engine.newScene("Empty");
    layerNames() = savedLayers;
  }
  GameObject& templateRoot(const std::string& name) {
    std::string why;
    // forReference gives null and fills `why` when a template cannot be had. Throwing that text
    // here lets callers use the reference without a check and still shows the reason in the test
    // output.
    GameObject* root = content->templates().forReference(name, why);
    if (!root) throw std::logic_error(why);
    return *root;
  }
  void load(const std::string& sceneName, int slot) {
    // The slot and the level are stored before the load, so the scene already finds them when its
    // components start.
    store.writeInt(keys::kGunNumber, slot);
    store.writeInt(keys::kBtn, slot);
    store.writeInt(keys::kLevelNumber, 1);  // a mission that hands over the controls at once
    // A scene that does not load ends the test here (gtest reports the exception).
    if (!engine.loadNow(sceneName))
      throw std::runtime_error(sceneName + " does not load: " + fmt::format("{}", fmt::join(bs::log().lines(), "\n")));
    run(0.5f);
    // The map goes, so that nothing of it stands between the gun and a soldier put in front of it, and the body
    // holds still instead of falling where the ground was.
    at("/Player").get<FirstPersonBody>()->setEnabled(false);
    for (const char* map : {"/Missions", "/Map"})
      if (Ref<GameObject> o = scene().find(map)) o->setActive(false);
    step();
  }
  GameObject& at(const std::string& path) {
    Ref<GameObject> o = scene().find(path);
    if (!o) throw std::logic_error("nothing at " + path);
    return *o;
  }
  // The tags of the projectiles of the tree under `root`, and of every template they fire in turn.
  static std::set<std::string> projectileTags(const GameObject& root) {
    std::set<std::string> tags;
    // Tags go into a set, so several shooters on one weapon that fire the same tag count once. The
    // recursion walks inactive children too, as it asks nothing about their state, and merge folds
    // each child's tags into this set.
    for (Shooting* s : root.getAll<Shooting>()) tags.insert(s->bullet.root().tag());
    for (UltraShooting* u : root.getAll<UltraShooting>()) tags.insert(u->bullet.root().tag());
    for (GameObject* child : root.transform().children()) tags.merge(projectileTags(*child));
    return tags;
  }
  // A copy of the soldier template `name` woken in the running scene, standing `distance` ahead of `muzzle` and
  // facing it, with the scene's counters.
  EnemyMultiShooter& soldierAhead(const std::string& name, const GameObject& muzzle, float distance) {
    Vec3 aim = muzzle.transform().forward();
    // The template's origin is at its feet, so it is placed one unit below the line of fire and
    // the shot meets the soldier above the ground point. With the muzzle at height 1.5 and a level
    // aim, the feet are at 0.5.
    Vec3 feet = muzzle.transform().position() + aim * distance - Vec3{0, 1.0f, 0};
    GameObject& s = scene().instantiate(templateRoot(name), feet, Quat::lookRotation(-aim));
    EnemyMultiShooter& shooter = *s.transform().find("Gun")->get<EnemyMultiShooter>();
    // The template cannot know the labels of a particular scene, so the copy is bound to them
    // here. Callers enable the shooter only afterwards, so it wakes with its counters in place.
    shooter.Killcount = at("/Canvas/KillLabel").get<Text>();
    shooter.scoreText = at("/Canvas/ScoreLabel").get<Text>();
    shooter.final = &object("Final", nullptr, false);
    return shooter;
  }

  std::unique_ptr<content::Content> content;
  physics::LayerNames savedLayers;
};

// A weapon's row, with the hits its damage takes to down a soldier.
struct Slot {
  int slot;
  int hitsToKill() const { return EnemyMultiShooter::kHitPoints / kWeapons[slot].damage; }
  friend std::ostream& operator<<(std::ostream& os, const Slot& s) { return os << "slot " << s.slot; }
};
std::vector<Slot> everySlot() {
  std::vector<Slot> out;
  for (int k = 0; k < kWeaponCount; ++k) out.push_back({k});
  return out;
}

TEST_F(ShippedCombat, EachWeaponFiresItsRowsTagWhoseDamageLandsAHundredOnZero) {
  for (const WeaponRow& w : kWeapons) {
    SCOPED_TRACE(std::string(w.weaponTemplate));
    std::set<std::string> tags = projectileTags(templateRoot(std::string(w.weaponTemplate)));
    ASSERT_EQ(tags, std::set<std::string>{std::string(w.tag)});
    ASSERT_EQ(damageOf(w.tag), w.damage) << "one damage a tag";
    EXPECT_EQ(EnemyMultiShooter::kHitPoints % w.damage, 0);
  }
}

TEST_F(ShippedCombat, EverySoldierTemplateCarriesItsShooterDormantWithAHundredHitPoints) {
  for (const ShooterRow& row : kShooters) {
    // The template's name is "soldier" plus whatever follows the common prefix:
    // "EnemyMultiShooter3" gives "soldier3", and the bare "EnemyMultiShooter" leaves an empty rest
    // and gives "soldier".
    std::string name = "soldier" + std::string(row.name.substr(std::string_view("EnemyMultiShooter").size()));
    SCOPED_TRACE(name);
    GameObject& root = templateRoot(name);
    EXPECT_EQ(root.tag(), "enemy");
    Ref<GameObject> gun = root.transform().find("Gun");
    ASSERT_TRUE(gun);
    Ref<EnemyMultiShooter> shooter = gun->get<EnemyMultiShooter>();
    ASSERT_TRUE(shooter);
    EXPECT_EQ(shooter->typeName(), row.name);
    EXPECT_FALSE(shooter->enabled()) << "dormant until a zone wakes it";
    EXPECT_EQ(shooter->Enemy, 100) << "a dormant soldier can be killed too";
    // The shooter must refer to the body it sits in, because a death stops before it is counted
    // when that body is missing.
    EXPECT_EQ(shooter->enemy.get(), &root);
    EXPECT_EQ(shooter->enebullet.root().tag(), "enebullet");
    EXPECT_TRUE(gun->get<BoxCollider>()->isTrigger);
    EXPECT_FALSE(root.get<LookAt>()->enabled());
  }
}

class SceneSlot : public ShippedCombat, public ::testing::WithParamInterface<std::tuple<const char*, Slot>> {};

TEST_P(SceneSlot, TheSlotsFireButtonShootsItsWeaponsProjectilesAndKillsASoldierInExactlyItsHits) {
  const auto& [sceneName, s] = GetParam();
  load(sceneName, s.slot);
  GameObject& muzzle = at(fmt::format("/Player/Head/Weapons/Weapon{}/Muzzle", s.slot));
  ASSERT_TRUE(muzzle.activeInHierarchy());
  Button& fire = *at(fmt::format("/Canvas/FireControls/Set{}/Fire", s.slot)).get<Button>();
  EXPECT_EQ(heldCadence(fire), kWeapons[s.slot].cadence) << "held, it fires at its row's cadence";
  EnemyMultiShooter& shooter = soldierAhead("soldier3", muzzle, 12);
  shooter.setEnabled(true);
  step();

  for (int i = 0; i < s.hitsToKill(); ++i) {
    ASSERT_NE(shooter.Enemy, 0) << "before hit " << i;
    press(fire);
    run(0.4f);
  }
  EXPECT_EQ(shooter.Enemy, 0);
  EXPECT_EQ(logged("Hit"), 1);
  EXPECT_EQ(at("/Canvas/KillLabel").get<Text>()->text, "1");
}

INSTANTIATE_TEST_SUITE_P(Slots, SceneSlot,
                         ::testing::Combine(::testing::Values("GamePlay", "GamePlay2"), ::testing::ValuesIn(everySlot())),
                         [](const auto& info) {
                           return fmt::format("{}_slot{}", std::get<0>(info.param), std::get<1>(info.param).slot);
                         });

TEST_F(ShippedCombat, TheBeamSmgsUltraButtonStartsTheRapidFireOnceAndHidesItself) {
  for (const char* sceneName : {"GamePlay", "GamePlay2"}) {
    SCOPED_TRACE(sceneName);
    load(sceneName, 4);
    GameObject& ultra = at("/Canvas/FireControls/Set4/Ultra");
    // Fetched while it may still be inactive and held by reference, so the same object can be
    // watched as it switches on and later off.
    GameObject& rapid = at("/Player/Head/Weapons/Weapon4/Muzzle/UltraShooting");
    press(*ultra.get<Button>());
    EXPECT_FALSE(ultra.activeSelf());
    run(2.0f);
    EXPECT_TRUE(rapid.activeSelf());
    int stream = 0;
    // compareTag gives a bool, which adds 1 for each matching object. More than five alive at once
    // tells a stream from the single shots of the ordinary button.
    scene().forEachObject([&](GameObject& o) { stream += o.compareTag("Bullet5"); });
    EXPECT_GT(stream, 5);
    EXPECT_TRUE(at("/Player/Head/Weapons/Weapon4/Muzzle").get<MultiShooter>()->nowShot().alive());
    // With the two seconds above this is 13.5 after the press, by which time the rapid fire must
    // have switched itself off.
    run(11.5f);
    EXPECT_FALSE(rapid.activeSelf());
  }
}

// Where a finger lands on `object`'s button: the middle of its rectangle, in the 0..1 screen coordinates of a tap.
Vec2 middleOf(const Scene& scene, const GameObject& object) {
  const Vec2 screen{1280, 720};
  // Layout works in pixels and a tap in fractions, with y running the other way. A rectangle from
  // x 320 to 960 and y 540 to 720 has its middle at (640, 630), which becomes (0.5, 1 - 0.875) =
  // (0.5, 0.125).
  for (const UiElement& e : layoutUi(scene, screen))
    if (e.object == &object)
      return {(e.rect.x0 + e.rect.x1) / 2 / screen.x, 1 - (e.rect.y0 + e.rect.y1) / 2 / screen.y};
  throw std::logic_error(object.name() + " is not on the screen");
}

TEST_F(ShippedCombat, TheHealthDisplayAndTheContinuePanelServeThePlayersHealthThroughToTheVideo) {
  setAds(std::make_unique<LocalAds>());
  engine.newScene("GamePlay", 4);
  scene().beginBuild();
  GameObject& canvas = object("Canvas");
  canvas.add<Canvas>();
  RectTransform& full = canvas.add<RectTransform>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  GameObject& hud = scene().instantiate(templateRoot("health_hud"), {}, Quat::identity());
  hud.transform().setParent(&canvas, false);
  GameObject& panel = scene().instantiate(templateRoot("continue_panel"), {}, Quat::identity());
  panel.transform().setParent(&canvas, false);
  GameObject& body = object("Player");
  body.setTag("Player");
  body.transform().setPosition({0, 1, 0});
  body.add<CharacterController>();
  PlayerHealth& health = add<PlayerHealth>(body, "PlayerHealth");
  health.cont = &panel;
  health.currentHealthbar = hud.transform().find("Bar")->get<Image>();
  health.Showhealth = hud.transform().find("Label")->get<Text>();
  health.contSeconds = panel.transform().find("Seconds")->get<Text>();
  health.shield = hud.transform().find("Shield")->get<Text>();
  health.takeLabel = panel.transform().find("Watch/Label")->get<Text>();
  GameObject& watch = *panel.transform().find("Watch");
  watch.get<Button>()->onClick.push_back({Ref<Component>(&health), health.type().method("rewardcall"), 0});
  GameObject& shot = templateRoot("enebullet");
  play();
  EXPECT_FALSE(panel.activeSelf()) << "the scene holds it hidden";

  for (int i = 0; i < 50; ++i) {
    GameObject& p = scene().instantiate(shot, {0, 1, 3}, Quat::axisAngle(Vec3::up(), 180));
    p.get<Rigidbody>()->addForce(p.transform().forward() * 6000.0f);
    run(0.2f);  // 30 units a second: 3 units take a tenth of a second
  }
  EXPECT_EQ(health.Showhealth->text, "Health:0");
  EXPECT_FLOAT_EQ(health.currentHealthbar->transform().localScale().x, 0.0f);
  ASSERT_TRUE(panel.activeSelf());
  EXPECT_EQ(health.contSeconds->text, "10") << "the seconds left to take it, on the panel";
  GameObject& decline = *panel.transform().find("Decline");
  EXPECT_EQ(tapAt(scene(), middleOf(scene(), decline)).button, decline.get<Button>().get()) << "the way out is in reach";

  TapResult finger = tapAt(scene(), middleOf(scene(), watch));
  ASSERT_EQ(finger.button, watch.get<Button>().get());
  press(*finger.button);
  run(5.2f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(health.Showhealth->text, "Health:100");
  EXPECT_FLOAT_EQ(health.currentHealthbar->transform().localScale().x, 1.0f);
  EXPECT_TRUE(health.shield->gameObject().activeInHierarchy()) << "the HUD says that hits do nothing for now";
}

}  // namespace
}  // namespace bs::test
