#pragma once
// A gameplay scene built in code as the content loader would build it: components made by their content names,
// templates in the engine's template scene, real colliders and bodies, a settings store in memory and scene loads
// noted instead of performed. Projectiles are real bodies pushed by a force; every hit arrives through a trigger
// entry or a collision of the physics step.
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "combat/enemy_shooter.h"
#include "combat/player_health.h"
#include "combat/register_combat_types.h"
#include "effects/animators.h"
#include "effects/beam_param.h"
#include "effects/beam_wave.h"
#include "effects/create_my_line_mesh.h"
#include "effects/register_effects_types.h"
#include "flow/register_flow_types.h"
#include "missions/kills.h"
#include "missions/register_mission_types.h"
#include "platform/ads/ad_service.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"
#include "platform/render/mesh.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace bs::test {

// When each copy of a template woke: the moment it was spawned.
struct Spawn {
  std::string what;
  double time;
};
inline std::vector<Spawn>* gSpawns = nullptr;

class SpawnRecorder : public Component {
 public:
  std::string what;
  void awake() override { gSpawns->push_back({what, time().time}); }
};

class CombatTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 50.0f;  // one physics step per frame

 protected:
  void SetUp() override {
    bs::log().clear();
    kills::reset();
    PlayerHealth::resetStatics();
    setAds(nullptr);
    gSpawns = &spawns;
    registerFlowTypes(engine.types());
    registerMissionTypes(engine.types());
    registerEffectsTypes(engine.types());
    registerCombatTypes(engine.types());
    engine.setStore(&store);
    engine.setBuildList({"GamePlay", "GamePlay2", "GameComplete", "GameOver"});
    engine.setSceneLoader([this](Engine&, const std::string& name, int) {
      loads.push_back(name);
      return std::unique_ptr<Scene>();
    });
    engine.newScene("GamePlay", 0);
    scene().beginBuild();
  }

  // Every callback that a missing piece ended is logged; a test that expects some says how many.
  void TearDown() override {
    EXPECT_EQ(engine.stoppedCallbacks(), expectedStops) << fmt::format("{}", fmt::join(bs::log().lines(), "\n"));
    setAds(nullptr);
    PlayerHealth::resetStatics();
  }

  Scene& scene() { return *engine.scene(); }
  // Ends the build: everything active wakes, and starts in the next frame.
  void play() {
    scene().activate();
    step();
  }
  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  void run(float seconds, float dt = kDt) { step(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A component by its content name ("EnemyMultiShooter5"), as the content loader adds it.
  template <class T = Component>
  T& add(GameObject& object, const std::string& contentName) {
    const TypeInfo* info = engine.types().find(contentName);
    if (!info) throw std::logic_error("no component type " + contentName);
    return static_cast<T&>(object.attach(info->create(), info));
  }
  GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = scene().create(name, parent);
    o.setActive(active);
    return o;
  }
  GameObject& templateObject(const std::string& name, GameObject* parent = nullptr) {
    return engine.templates().create(name, parent);
  }

  // ---- templates --------------------------------------------------------------------------------------------

  // A projectile: a small solid sphere on a weightless body of mass 1, so a force of 2000 launches it at 40/s.
  GameObject& projectileTemplate(const std::string& tag) {
    GameObject& t = templateObject(tag);
    t.setTag(tag);
    // The body before its collider, as the shipped templates have it.
    t.add<Rigidbody>().useGravity = false;
    t.add<SphereCollider>().radius = 0.05f;
    t.add<SpawnRecorder>().what = tag;
    return t;
  }
  // A straight beam shot that ends by itself.
  GameObject& beamShotTemplate() {
    GameObject& t = templateObject("Shot1");
    t.add<BeamParam>();
    t.add<AutoDestroy>().DestroyTime = 0.5f;
    t.add<SpawnRecorder>().what = "Shot1";
    return t;
  }
  // The muzzle ring, as the content makes it.
  GameObject& waveTemplate() {
    GameObject& t = templateObject("Wave");
    t.transform().setLocalScale({2, 2, 2});
    t.add<MeshFilter>();
    t.add<MeshRenderer>();
    t.add<Create_MyLineMesh>().SplitMesh = 3;
    t.add<BM_WaveEffect>();
    t.add<BeamWave>();
    t.add<SpawnRecorder>().what = "Wave";
    return t;
  }

  // ---- the player ---------------------------------------------------------------------------------------------

  Text& label(const std::string& name) { return object(name).add<Text>(); }

  // The player's body with its health, the bar and label it shows, and the continue panel.
  struct Player {
    GameObject* body;
    PlayerHealth* health;
    GameObject* panel;
    Image* bar;
    Text* label;
    Button* rewardButton;   // on the panel, bound to rewardcall
    Button* declineButton;  // on the panel, bound to decline
    Text* seconds;          // on the panel, the seconds left to take the continue
    Text* shield;           // on the HUD, shown while hits do nothing after a continue
    Text* takeWords;        // on the rewarded-video button
  };
  Player player(Vec3 at = {0, 1, 0}) {
    Player p;
    p.body = &object("Player");
    p.body->setTag("Player");
    p.body->transform().setPosition(at);
    p.body->add<CharacterController>();
    p.panel = &object("ContinuePanel", nullptr, false);
    p.bar = &object("HealthBar").add<Image>();
    p.label = &label("HealthLabel");
    p.health = &add<PlayerHealth>(*p.body, "PlayerHealth");
    p.health->cont = p.panel;
    p.health->currentHealthbar = p.bar;
    p.health->Showhealth = p.label;
    p.rewardButton = &object("Watch", p.panel).add<Button>();
    p.rewardButton->onClick.push_back({Ref<Component>(p.health), p.health->type().method("rewardcall"), 0});
    p.declineButton = &object("Decline", p.panel).add<Button>();
    p.declineButton->onClick.push_back({Ref<Component>(p.health), p.health->type().method("decline"), 0});
    p.seconds = &object("Seconds", p.panel).add<Text>();
    p.health->contSeconds = p.seconds;
    p.shield = &object("Shield", nullptr, false).add<Text>();
    p.health->shield = p.shield;
    p.takeWords = &object("Label", &p.rewardButton->gameObject()).add<Text>();
    p.health->takeLabel = p.takeWords;
    return p;
  }
  // A finger on the button: it runs in the next frame's input step, whatever the time scale.
  void press(Button& button) {
    engine.post("press " + button.gameObject().name(), [&button] { button.press(); });
    step();
  }

  // ---- enemy soldiers -------------------------------------------------------------------------------------------

  struct Soldier {
    GameObject* body;
    GameObject* gun;
    EnemyMultiShooter* shooter;
    Animation* animation;
    LookAt* lookAt;
  };
  // A dormant soldier of shooter class `member` standing at `at`, facing -z (towards the origin). Its gun, a child
  // of the body, holds the shooter; the gun's trigger box covers the body and is its hit zone.
  Soldier soldier(const std::string& member, Vec3 at = {0, 0, 10}) {
    if (!enebullet) enebullet = &projectileTemplate("enebullet");
    if (!shot1) shot1 = &beamShotTemplate();
    if (!wave) wave = &waveTemplate();
    if (!killLabel) {
      killLabel = &label("KillCount");
      scoreLabel = &label("Score");
      revealed = &object("Final", nullptr, false);
    }
    Soldier s;
    s.body = &object("Soldier");
    s.body->setTag("enemy");
    s.body->transform().setPosition(at);
    s.body->transform().setRotation(Quat::axisAngle(Vec3::up(), 180));
    s.animation = &s.body->add<Animation>();
    s.animation->clips = {"Standing_Fire_One_Shot", "Dead_2"};
    s.lookAt = &s.body->add<LookAt>();
    s.lookAt->setEnabled(false);
    s.gun = &object("Gun", s.body);
    s.gun->transform().setLocalPosition({0, 1.4f, 0.6f});
    BoxCollider& zone = s.gun->add<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {1.2f, 2, 1.2f};
    zone.center = {0, -0.4f, -0.6f};
    s.gun->add<AudioSource>();
    s.gun->add<BeamParam>().BeamColor = {1, 0.2f, 0.1f, 1};
    s.shooter = &add<EnemyMultiShooter>(*s.gun, member);
    s.shooter->setEnabled(false);  // dormant until an encounter zone wakes it
    s.shooter->Killcount = killLabel;
    s.shooter->scoreText = scoreLabel;
    s.shooter->final = revealed;
    s.shooter->enebullet = Prefab(enebullet);
    s.shooter->enemy = s.body;
    s.shooter->Shot1 = Prefab(shot1);
    s.shooter->Wave = Prefab(wave);
    return s;
  }

  // A player projectile with `tag`, launched from `from` along +z at 40 units a second.
  GameObject& shoot(const std::string& tag, Vec3 from = {0.3f, 1.2f, 0}) {
    GameObject*& t = projectiles[tag];
    if (!t) t = &projectileTemplate(tag);
    GameObject& p = scene().instantiate(*t, from, Quat::identity());
    p.get<Rigidbody>()->addForce({0, 0, 2000});
    return p;
  }
  // Shoots and waits until the projectile has had time to arrive (10 units take 0.25 s).
  void hit(const std::string& tag) {
    shoot(tag);
    run(0.4f);
  }

  int spawnsOf(const std::string& what) const {
    int n = 0;
    for (const Spawn& s : spawns) n += s.what == what;
    return n;
  }
  std::vector<double> spawnTimes(const std::string& what) const {
    std::vector<double> out;
    for (const Spawn& s : spawns)
      if (s.what == what) out.push_back(s.time);
    return out;
  }
  int logged(const std::string& line) const {
    int n = 0;
    for (const std::string& l : bs::log().lines()) n += l == line;
    return n;
  }
  int alive(const std::string& name) const {
    int n = 0;
    engine.scene()->forEachObject([&](const GameObject& o) { n += o.name() == name && !o.destroyed(); });
    return n;
  }

  Engine engine;
  MemoryStore store;
  std::vector<std::string> loads;
  std::vector<Spawn> spawns;
  std::size_t expectedStops = 0;
  GameObject* enebullet = nullptr;
  GameObject* shot1 = nullptr;
  GameObject* wave = nullptr;
  std::map<std::string, GameObject*> projectiles;
  Text* killLabel = nullptr;
  Text* scoreLabel = nullptr;
  GameObject* revealed = nullptr;  // every soldier's `final` unless a test gives its own
};

}  // namespace bs::test
