#pragma once
// The heaviest moment that is played, for the benchmarks that time it and the phone build's "?heaviest" page: the
// shipped mission with the most soldiers (found from the content, so it follows the mission table), every one of its
// squads woken by the player walking into its encounter zone, the player standing where the bot fights its biggest
// squad from with the beam SMG turned onto it as the bot turns, the ultra beam running and the fire button held.
// Built warm, 6 s after the ultra press. Anything it cannot set up throws, naming what is missing.
//
// The stream's projectiles strike the squad in front rather than fly free (as in heaviest_moment.h), so the soldiers'
// hits are in the frame. So that the moment lasts the measured frames, the soldiers and the player are given hit points
// enough to stand in each other's fire (one beam projectile would kill a soldier), and the countdown an hour more.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/fight.h"
#include "app/autoplay/route.h"
#include "app/moments/held_moment.h"
#include "app/type_list.h"
#include "combat/enemy_shooter.h"
#include "combat/multi_shooter.h"
#include "combat/player_health.h"
#include "combat/shooting.h"
#include "flow/mission_setup.h"
#include "flow/progress_keys.h"
#include "missions/soldier_active.h"
#include "missions/timescript.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace bs::bench {

// The mission a gameplay scene's `Levelnumber` picks: the group of that index in the scene's mission array.
struct PlayedMission {
  std::string scene;  // "GamePlay" or "GamePlay2"
  int32_t index = 0;  // its "Levelnumber"
  std::string group;  // "MissionN"
  int soldiers = 0;   // every soldier of the group
  int number() const { return std::stoi(group.substr(std::string_view("Mission").size())); }
};

class PlayedMoment {
 public:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kBeamSmg = 4;  // its weapon and fire-control slot ("gunnumber", "btn")
  static constexpr int kWarmFrames = 6 * 60;       // from the ultra press until the stream has filled its 5 s
  static constexpr int kMeasuredFrames = 400;      // then until just before the beam ends, 13 s after the press
  static constexpr float kToughness = 1e9f;        // hit points that outlast the measured frames
  static constexpr const char* kMuzzle = "/Player/Head/Weapons/Weapon4/Muzzle";
  static constexpr const char* kFireButton = "/Canvas/FireControls/Set4/Fire";
  static constexpr const char* kUltraButton = "/Canvas/FireControls/Set4/Ultra";

  // The shipped mission with the most soldiers (the first in mission order among equals), read once per process
  // from the first content folder asked about.
  static const PlayedMission& heaviestMission(const std::string& folder) {
    static const PlayedMission found = findHeaviestMission(folder);
    return found;
  }
#ifdef BS_CONTENT_DIR  // the benchmarks' and tests' source content
  static const PlayedMission& heaviestMission() { return heaviestMission(BS_CONTENT_DIR); }
  PlayedMoment() : PlayedMoment(BS_CONTENT_DIR) {}
#endif

  // The moment of the content in `folder` (the desktop program's window measures the one it ships).
  explicit PlayedMoment(const std::string& folder) : mission_(heaviestMission(folder)) {
    install(engine_, store_, content_, folder);
    store_.writeInt(keys::kGunNumber, kBeamSmg);
    store_.writeInt(keys::kBtn, kBeamSmg);
    store_.writeInt(keys::kLevelNumber, mission_.index);
    if (!engine_.loadNow(mission_.scene)) fail(mission_.scene + " does not load");
    frames(30);
    Scene& scene = *engine_.scene();
    GameObject& group = at(scene, "/Missions/" + mission_.group);
    if (!group.activeInHierarchy()) fail("/Missions/" + mission_.group + " is not the mission its Levelnumber picks");
    if (Ref<GameObject> rig = scene.find("/Missions/" + mission_.group + "/Rig"))
      if (Ref<lev1> intro = rig->get<lev1>()) intro->skip();
    frames(1);
    GameObject& player = at(scene, "/Player");

    // Every squad woken as the player wakes it, walking into its zone; the player stays in the biggest squad's.
    std::vector<SoldierActive*> zones;
    collect(group, zones);
    if (zones.empty()) fail(mission_.group + " has no encounter zone");
    auto squad = [](const SoldierActive* z) {
      const ZoneRow* row = zoneRow(z->gameObject().name());
      if (!row) fail(z->gameObject().path() + " is not a zone of the zone table");
      return std::min(row->n, z->barrel.size());
    };
    SoldierActive* fight = *std::max_element(zones.begin(), zones.end(),
                                             [&](SoldierActive* a, SoldierActive* b) { return squad(a) < squad(b); });
    std::stable_partition(zones.begin(), zones.end(), [&](SoldierActive* z) { return z != fight; });
    for (SoldierActive* zone : zones) {
      player.transform().setPosition(zone->transform().position());
      frames(6);
    }
    for (SoldierActive* zone : zones)
      for (int32_t i = 0; i < squad(zone); ++i)
        for (const Ref<EnemyMultiShooter>& s : autoplay::soldiersIn(*zone->barrel[i])) {
          if (!autoplay::standing(*s)) fail(s->gameObject().path() + " is not awake once the player walked its zone");
          soldiers_.push_back(s);
        }

    // Where the bot fights it from: the point of the route from which the most of the squad is in sight, then
    // turned onto the middle one of those, at most 10 degrees a frame, as the bot turns.
    std::vector<Ref<EnemyMultiShooter>> squadSoldiers;
    for (int32_t i = 0; i < squad(fight); ++i)
      for (const Ref<EnemyMultiShooter>& s : autoplay::soldiersIn(*fight->barrel[i])) squadSoldiers.push_back(s);
    Vec3 eye = at(scene, "/Player/Head").transform().position() - player.transform().position();
    std::vector<Ref<EnemyMultiShooter>> inSight;
    Vec3 stand{};
    std::vector<Vec3> route = autoplay::routeOf(group);
    for (std::size_t w = 1; w < route.size(); ++w)
      for (float f = 0; f < 1; f += 0.5f / std::max(0.5f, distance(route[w - 1], route[w]))) {
        Vec3 spot = route[w - 1] + (route[w] - route[w - 1]) * f;
        spot.y = player.transform().position().y;
        std::vector<Ref<EnemyMultiShooter>> seen;
        for (const Ref<EnemyMultiShooter>& s : squadSoldiers)
          if (autoplay::inSight(scene, spot + eye, *s)) seen.push_back(s);
        if (seen.size() > inSight.size()) inSight = seen, stand = spot;
      }
    if (inSight.empty()) fail("no point of " + mission_.group + "'s route sees " + fight->gameObject().path());
    player.transform().setPosition(stand);
    frames(6);
    const EnemyMultiShooter& target = *inSight[inSight.size() / 2];
    const Transform& muzzle = at(scene, kMuzzle).transform();
    for (int i = 0; i < 60; ++i) {
      input().look = autoplay::aimDrag(muzzle, autoplay::shotPoint(scene, muzzle.position(), target), 10.0f);
      frame();
    }
    seen_ = static_cast<int>(inSight.size());

    for (const Ref<EnemyMultiShooter>& s : soldiers_) s->Enemy = static_cast<int32_t>(kToughness);
    Ref<PlayerHealth> health = player.getInChildren<PlayerHealth>();
    if (!health) fail("the player has no health");
    health->Playerhealth = static_cast<int32_t>(kToughness);
    scene.forEachComponent<timescript>([](timescript& countdown) { countdown.timeLeft += 3600; });

    fire_ = at(scene, kFireButton).get<Button>();
    Ref<Button> ultra = at(scene, kUltraButton).get<Button>();
    if (!fire_ || !ultra) fail("the beam SMG's fire controls have no buttons");
    cadence_ = heldCadence(*fire_);
    if (cadence_ <= 0) fail(std::string(kFireButton) + " fires no weapon when held");
    engine_.post("ultra", [ultra] { ultra->press(); });
    for (int i = 0; i < kWarmFrames; ++i) {
      holdFire();
      frame();
    }
  }

  // The fire button held down: pressed through the button's handler at its weapon's cadence, due by the cadence
  // from the first press, as the window's and the page's input repeat a held button. Call it before each frame.
  void holdFire() {
    double now = engine_.clock().time;
    if (now < nextPress_) return;
    engine_.post("fire", [b = fire_] { b->press(); });
    nextPress_ = std::max(nextPress_ + cadence_, now);
  }
  // Keeps the fight going for as long as it is drawn (the phone build's "?heaviest" page, the window's measured
  // fight; held_moment.h): the ultra beam's stop, due 13 s after its press, is put off. Call holdFire() before
  // each frame still.
  void hold() { holdMoment(*engine_.scene(), kMuzzle); }

  void frame() { engine_.frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  Engine& engine() { return engine_; }
  content::Content& content() { return *content_; }
  const PlayedMission& mission() const { return mission_; }
  int count(std::string_view tag) const {
    int n = 0;
    engine_.scene()->forEachObject([&](const GameObject& o) { n += o.compareTag(tag); });
    return n;
  }
  // The soldiers the zones woke, and how many of them still stand and fire.
  int woken() const { return static_cast<int>(soldiers_.size()); }
  int standing() const {
    return static_cast<int>(std::count_if(soldiers_.begin(), soldiers_.end(),
                                          [](const Ref<EnemyMultiShooter>& s) { return s && autoplay::standing(*s); }));
  }
  // The soldiers of the squad fought in sight of the player where it stands.
  int inSight() const { return seen_; }
  // Hit points the woken soldiers have lost, in all.
  double damageTaken() const {
    double lost = 0;
    for (const Ref<EnemyMultiShooter>& s : soldiers_) lost += s ? kToughness - static_cast<double>(s->Enemy) : 0;
    return lost;
  }
  // The ultra beam's continuous beam is live and its rapid fire on.
  bool beaming() const {
    Ref<GameObject> muzzle = engine_.scene()->find(kMuzzle);
    Ref<MultiShooter> gun = muzzle ? muzzle->get<MultiShooter>() : Ref<MultiShooter>{};
    return gun && gun->nowShot() && gun->UltraShooting && gun->UltraShooting->activeInHierarchy();
  }
  std::size_t objects() const { return engine_.scene()->objectCount(); }
  std::size_t stoppedCallbacks() const { return engine_.stoppedCallbacks(); }

 private:
  [[noreturn]] static void fail(const std::string& why) { throw std::runtime_error("the played moment: " + why); }
  static GameObject& at(const Scene& scene, const std::string& path) {
    Ref<GameObject> o = scene.find(path);
    if (!o) fail("the scene has no " + path);
    return *o;
  }
  static void install(Engine& engine, MemoryStore& store, std::unique_ptr<content::Content>& content,
                      const std::string& folder) {
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, folder);
    content->install();
  }
  static void collect(const GameObject& object, std::vector<SoldierActive*>& out) {
    for (SoldierActive* z : object.getAll<SoldierActive>()) out.push_back(z);
    for (GameObject* child : object.transform().children()) collect(*child, out);
  }

  // Each gameplay scene's mission array, group by group, its soldiers counted.
  static PlayedMission findHeaviestMission(const std::string& folder) {
    Engine engine;
    MemoryStore store;
    std::unique_ptr<content::Content> content;
    install(engine, store, content, folder);
    PlayedMission best;
    auto consider = [&](const std::string& scene, const Array<Ref<GameObject>>& groups) {
      for (int32_t i = 0; i < groups.size(); ++i) {
        if (groups[i].gone()) continue;
        PlayedMission m{scene, i, groups[i]->name(),
                        static_cast<int>(autoplay::soldiersIn(*groups[i]).size())};
        if (m.soldiers > best.soldiers || (m.soldiers == best.soldiers && m.number() < best.number())) best = m;
      }
    };
    for (const std::string scene : {"GamePlay", "GamePlay2"}) {
      if (!engine.loadNow(scene)) fail(scene + " does not load");
      GameObject& setup = at(*engine.scene(), "/Setup");
      if (Ref<Ingamelevel> l = setup.get<Ingamelevel>()) consider(scene, l->levels);
      if (Ref<Ingamelevel2> l = setup.get<Ingamelevel2>()) consider(scene, l->levels2);
    }
    if (best.soldiers == 0) fail("no mission of the gameplay scenes has a soldier");
    return best;
  }

  Engine engine_;
  MemoryStore store_;
  std::unique_ptr<content::Content> content_;
  PlayedMission mission_;
  std::vector<Ref<EnemyMultiShooter>> soldiers_;
  Ref<Button> fire_;
  double cadence_ = 0, nextPress_ = 0;
  int seen_ = 0;
};

}  // namespace bs::bench
