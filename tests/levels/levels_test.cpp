// The thirty missions as they ship: each one's set-up leaves its own group alone active with its own placement;
// its zones are rows of the zone table with soldiers enough of the row's class, turning towards the player; every
// zone wakes along the mission's route, walked with the real first-person body, through a coded door where there is
// one; the goal waits inside the beacon for the soldiers to fall, so walking without firing does not win, nor does
// walking straight ahead. No two missions are laid out alike, and a coded door's code is painted on a wall on the
// way in, never printed on its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "app/autoplay/buttons.h"
#include "app/autoplay/door.h"
#include "app/autoplay/fight.h"
#include "app/autoplay/mission_pilot.h"
#include "app/autoplay/route.h"
#include "effects/animators.h"
#include "flow/mission_setup.h"
#include "levels_fixture.h"
#include "missions/door_code.h"
#include "missions/finish.h"
#include "missions/position.h"
#include "missions/soldier_active.h"
#include "missions/timescript.h"
#include "platform/physics/scene/colliders.h"
#include "platform/render/sky.h"

namespace bs::test {
namespace {

const PlacementRow* placementOf(int mission) {
  for (const PlacementRow& row : kPlacements)
    if (row.mission == mission) return &row;
  return nullptr;
}

std::vector<std::string> activeGroups(Scene& scene) {
  std::vector<std::string> out;
  for (GameObject* g : scene.find("/Missions")->transform().children())
    if (g->activeSelf()) out.push_back(g->name());
  return out;
}

template <class T, class F>
void forEachUnder(GameObject& object, F&& f) {
  for (T* c : object.getAll<T>()) f(*c);
  for (GameObject* child : object.transform().children()) forEachUnder<T>(*child, f);
}

std::string componentNames(const GameObject& o) {
  std::string out;
  for (const auto& c : o.components()) out += c->typeName() + " ";
  return out;
}

// The first mission's countdown waits out its intro.
double introSeconds(const MissionSlot& m) { return m.mission == 1 ? lev1::kIntroSeconds : 0.0; }

timescript& countdownOf(GameObject& group) {
  Ref<GameObject> clock = group.transform().find("Countdown");
  if (!clock || !clock->get<timescript>()) throw std::runtime_error(group.name() + " has no countdown");
  return *clock->get<timescript>();
}

// Nothing the player can do in the mission hurts the walk: an odd health never lands on 0 in steps of 2.
void makeUnkillable(Scene& scene) {
  scene.forEachObject([](GameObject& o) {
    if (Ref<PlayerHealth> h = o.get<PlayerHealth>()) h->Playerhealth = 100001;
  });
}

class EachMission : public ::testing::TestWithParam<MissionSlot>, public ShippedGame {};

TEST_P(EachMission, SetUpLeavesOnlyItsGroupActiveWithItsOwnPlacement) {
  const MissionSlot& m = GetParam();
  startMission(m);
  EXPECT_EQ(activeGroups(scene()), std::vector<std::string>{"Mission" + std::to_string(m.mission)});

  // Exactly the mission's own member of the placement family, or none for 11 and 15.
  std::vector<std::string> placements;
  forEachUnder<Position>(group(m.mission), [&](Position& p) { placements.push_back(p.typeName()); });
  const PlacementRow* row = placementOf(m.mission);
  if (row) {
    EXPECT_EQ(placements, std::vector<std::string>{"Position" + std::to_string(m.mission)});
  } else {
    EXPECT_TRUE(placements.empty());
  }

  std::vector<std::string> goals;
  forEachUnder<Finish>(group(m.mission), [&](Finish& f) { goals.push_back(f.typeName()); });
  EXPECT_EQ(goals, std::vector<std::string>{"Finish" + std::to_string(m.mission)});

  // The first mission's intro keeps the player out for 30 s.
  if (m.mission == 1) {
    for (int i = 0; i < static_cast<int>(29.5f / kDt); ++i) engine.frame(kDt);
    EXPECT_FALSE(scene().find("/Player")->activeSelf());
    for (int i = 0; i < static_cast<int>(1.0f / kDt); ++i) engine.frame(kDt);
  }
  GameObject& player = *scene().find("/Player");
  ASSERT_TRUE(player.activeSelf());
  Vec3 start = row ? row->start : Vec3{0, -9, 0};
  Vec3 at = player.transform().position();
  EXPECT_EQ(at.x, start.x);
  EXPECT_EQ(at.z, start.z);
  EXPECT_NEAR(at.y, start.y, 0.1f) << "standing on the floor under the start";

  // The route is authored from the start point to the middle of the goal.
  std::vector<Vec3> route = autoplay::routeOf(group(m.mission));
  ASSERT_GE(route.size(), 3u) << "a route that turns at least once";
  EXPECT_EQ(route.front().x, start.x);
  EXPECT_EQ(route.front().z, start.z);
  // The goal stands inside the beacon, which the soldiers' score shows.
  Ref<GameObject> beacon = group(m.mission).transform().find("Beacon");
  ASSERT_TRUE(beacon);
  EXPECT_FALSE(beacon->activeSelf());
  Ref<GameObject> goal = beacon->transform().find("Goal");
  ASSERT_TRUE(goal && goal->get<Finish>());
  EXPECT_LT(distance(route.back(), goal->transform().position()), 0.5f);
  for (const std::string& line : bs::log().take()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST_P(EachMission, EveryZoneIsARowOfTheZoneTableWithItsSoldiersDormantAndFacingThePlayerOnceWoken) {
  const MissionSlot& m = GetParam();
  startMission(m);
  GameObject* player = scene().find("/Player").get();
  int zones = 0;
  forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& zone) {
    ++zones;
    const std::string& name = zone.gameObject().name();
    SCOPED_TRACE(name);
    const ZoneRow* row = zoneRow(name);
    ASSERT_NE(row, nullptr) << "not a name of the zone table";
    ASSERT_TRUE(zone.gameObject().get<Collider>() && zone.gameObject().get<Collider>()->isTrigger);
    ASSERT_TRUE(zone.hide) << "the zone hides something when it wakes";
    ASSERT_GE(zone.barrel.size(), row->n);
    ASSERT_GE(zone.enemy.size(), row->n);
    for (int32_t i = 0; i < row->n; ++i) {
      GameObject& gun = *zone.barrel[i];
      Component* shooter = nullptr;
      for (const auto& c : gun.components())
        if (c->typeName() == row->shooter) shooter = c.get();
      ASSERT_NE(shooter, nullptr) << gun.path() << " has " << componentNames(gun);
      EXPECT_FALSE(shooter->enabled()) << "dormant until the zone wakes it";
      EXPECT_TRUE(dynamic_cast<EnemyMultiShooter*>(shooter)->final) << "a kill can reveal the mission's beacon";
      Ref<LookAt> turn = zone.enemy[i]->get<LookAt>();
      ASSERT_TRUE(turn) << zone.enemy[i]->path();
      EXPECT_FALSE(turn->enabled());
      ASSERT_TRUE(turn->target);
      EXPECT_TRUE(turn->target.get() == player || turn->target->transform().isChildOf(*player))
          << "soldiers turn towards the player";
    }
  });
  EXPECT_GE(zones, 1);
}

TEST_P(EachMission, WalkingStraightAheadFromTheStartDoesNotReachTheGoal) {
  const MissionSlot& m = GetParam();
  startMission(m);
  if (m.mission == 1)
    for (int i = 0; i < static_cast<int>(30.5f / kDt); ++i) engine.frame(kDt);
  makeUnkillable(scene());
  input().move = {0, 1};
  for (int i = 0; i < static_cast<int>(12.0f / kDt) && scene().name() != "GameComplete"; ++i) engine.frame(kDt);
  EXPECT_NE(scene().name(), "GameComplete");
}

TEST_P(EachMission, WalkingTheRouteWithoutFiringWakesEveryZoneButDoesNotWinForTheGoalWaitsForTheSoldiers) {
  const MissionSlot& m = GetParam();
  startMission(m);
  makeUnkillable(scene());
  const float countdown = countdownOf(group(m.mission)).timeLeft;
  std::vector<SoldierActive*> zones;
  forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& z) { zones.push_back(&z); });
  ASSERT_FALSE(zones.empty());
  // The scene goes with the game-over screen: what the checks need of it is noted first.
  std::map<const SoldierActive*, std::string> names;
  int soldiers = 0;
  for (const SoldierActive* z : zones) {
    names[z] = z->gameObject().name();
    soldiers += zoneRow(names[z])->n;
  }
  auto woke = [](const SoldierActive& z) {
    return std::any_of(z.barrel.begin(), z.barrel.end(), [](const Ref<GameObject>& g) {
      Ref<EnemyMultiShooter> s = g ? g->get<EnemyMultiShooter>() : Ref<EnemyMultiShooter>();
      return s && s->enabled();
    });
  };
  const std::vector<Vec3> route = autoplay::routeOf(group(m.mission));
  Ref<GameObject> beacon = group(m.mission).transform().find("Beacon");
  ASSERT_TRUE(beacon);
  autoplay::MissionPilot walker({.fight = false});
  const double started = engine.clock().time;
  double reachedEnd = -1;
  bool door = false, lit = false;
  std::set<const SoldierActive*> woken;
  int frames = 0;
  while (scene().name() != "GameComplete" && scene().name() != "GameOver" && frames++ < 20000) {
    walker.tick(engine);
    door = door || engine.timeScale() == 0.0f;
    engine.frame(kDt);
    if (scene().name() != "GamePlay" && scene().name() != "GamePlay2") break;
    lit = lit || beacon->activeSelf();
    for (const SoldierActive* z : zones)
      if (woke(*z)) woken.insert(z);
    Vec3 at = scene().find("/Player")->transform().position();
    if (reachedEnd < 0 && std::hypot(at.x - route.back().x, at.z - route.back().z) < 1.0f)
      reachedEnd = engine.clock().time;
  }
  EXPECT_EQ(scene().name(), "GameOver") << "the countdown ran out with the soldiers standing";
  EXPECT_FALSE(lit) << "no soldier fell, so the beacon stayed dark";
  ASSERT_GE(reachedEnd, 0) << "the walk reached the end of the route";
  // Every zone the player's body wakes woke on the way; one that only shots wake waits for the fight.
  for (const SoldierActive* z : zones)
    if (wakes(zoneRow(names[z])->wakesOn, "Player")) {
      EXPECT_TRUE(woken.count(z)) << names[z] << " never woke";
    }
  // The countdown runs from the moment the player has control, after the first mission's intro.
  double walk = reachedEnd - started - introSeconds(m);
  EXPECT_LT(walk, countdown) << "the countdown leaves time for the fights";
  // Beyond the walk the countdown gives the fights their time, a few seconds a soldier at most, and half a minute
  // to learn in at most: a countdown with more would not matter.
  EXPECT_LT(countdown, 1.3 * walk + 3.0 * soldiers + 40.0) << "a countdown that does not matter";
  // A coded door stops play until its four keys are in, pressed on the panel.
  EXPECT_EQ(walker.doorKeysPressed(), door ? 4 : 0);
  if (m.mission < 30) {
    EXPECT_EQ(store.readInt(keys::levelKey(m.mission + 1)), 0) << "the next mission stays locked";
  }
}

// Counts the enemy projectiles that strike the body it sits on.
int gStruck = 0;
class StruckCounter : public Component {
 public:
  void onCollisionEnter(const Collision& c) override { gStruck += c.gameObject && c.gameObject->compareTag("enebullet"); }
};

TEST_P(EachMission, AWokenSquadsShotsStrikeThePlayerStandingWhereItWoke) {
  const MissionSlot& m = GetParam();
  startMission(m);
  makeUnkillable(scene());
  gStruck = 0;
  scene().find("/Player")->add<StruckCounter>();
  autoplay::MissionPilot walker({.fight = false});
  bool woken = false;
  for (int frames = 0; !woken && frames < 6000 && scene().name() != "GameComplete"; ++frames) {
    walker.tick(engine);
    engine.frame(kDt);
    for (const auto& s : autoplay::soldiersIn(group(m.mission))) woken = woken || (s && s->enabled());
  }
  ASSERT_TRUE(woken);
  input() = PlayerInput{};
  for (int i = 0; i < static_cast<int>(4.0f / kDt); ++i) engine.frame(kDt);
  // Each woken soldier fires at 1 s and 3 s; most of those shots find the player.
  EXPECT_GE(gStruck, 2);
}

// Whether a ray from `from` reaches `to` with nothing solid between; figures (soldiers) do not block the view.
bool seesPoint(Scene& scene, Vec3 from, Vec3 to) {
  Vec3 dir = normalized(to - from);
  float left = distance(from, to);
  for (int skips = 0; skips < 16; ++skips) {
    RaycastHit hit;
    if (!raycast(scene, from, dir, hit, left, physics::withoutLayer(physics::kAllLayers, 2))) return true;
    GameObject* o = &hit.gameObject();
    bool figure = false;
    for (GameObject* up = o; up; up = up->transform().parentObject()) figure = figure || up->compareTag("enemy");
    if (!figure) return false;
    from = from + dir * (hit.distance + 0.05f);
    left -= hit.distance + 0.05f;
    if (left <= 0) return true;
  }
  return false;
}

TEST_P(EachMission, EverySoldierAZoneWakesCanSeeTheRoute) {
  const MissionSlot& m = GetParam();
  startMission(m);
  std::vector<Vec3> route = autoplay::routeOf(group(m.mission));
  // The route a metre at a time, at the height of the player's middle.
  std::vector<Vec3> along;
  for (std::size_t i = 1; i < route.size(); ++i)
    for (float t = 0; t < 1.0f; t += 1.0f / std::max(1.0f, distance(route[i - 1], route[i])))
      along.push_back(route[i - 1] + (route[i] - route[i - 1]) * t);
  forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& zone) {
    const ZoneRow* row = zoneRow(zone.gameObject().name());
    ASSERT_NE(row, nullptr);
    for (int32_t i = 0; i < row->n; ++i) {
      auto* soldier = zone.barrel[i]->get<EnemyMultiShooter>().get();
      ASSERT_NE(soldier, nullptr);
      Vec3 eye = autoplay::aimPoint(*soldier);
      int seen = 0;
      for (Vec3 p : along) seen += seesPoint(scene(), eye, p);
      EXPECT_GE(seen, 5) << zone.gameObject().name() << " " << zone.barrel[i]->path() << " sees the route nowhere";
    }
  });
}

// A squad wakes as the player comes into its view: at the frame the walking body wakes a zone, at least one of
// the zone's soldiers is in clear sight from the player's eyes, so no squad opens fire through a wall or from
// round a corner the player has not turned yet.
TEST_P(EachMission, ASquadWakesWhenThePlayerCanSeeIt) {
  const MissionSlot& m = GetParam();
  startMission(m);
  makeUnkillable(scene());
  std::vector<SoldierActive*> zones;
  forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& z) { zones.push_back(&z); });
  auto soldiersOf = [](const SoldierActive& z) {
    std::vector<EnemyMultiShooter*> out;
    for (const Ref<GameObject>& g : z.barrel)
      if (Ref<EnemyMultiShooter> s = g ? g->get<EnemyMultiShooter>() : Ref<EnemyMultiShooter>()) out.push_back(s.get());
    return out;
  };
  auto woke = [&](const SoldierActive& z) {
    auto soldiers = soldiersOf(z);
    return std::any_of(soldiers.begin(), soldiers.end(), [](EnemyMultiShooter* s) { return s->enabled(); });
  };
  autoplay::MissionPilot walker({.fight = false});
  std::set<const SoldierActive*> woken;
  int checked = 0;
  for (int frames = 0; frames < 20000 && woken.size() < zones.size(); ++frames) {
    walker.tick(engine);
    engine.frame(kDt);
    if (scene().name() != "GamePlay" && scene().name() != "GamePlay2") break;
    Ref<GameObject> body = scene().find("/Player");
    Ref<GameObject> head = body->transform().find("Head");
    Vec3 eye = head ? head->transform().position() : body->transform().position();
    for (const SoldierActive* z : zones) {
      if (woken.count(z) || !woke(*z)) continue;
      woken.insert(z);
      ++checked;
      auto soldiers = soldiersOf(*z);
      int seen = static_cast<int>(std::count_if(soldiers.begin(), soldiers.end(), [&](EnemyMultiShooter* s) {
        return autoplay::inSight(scene(), eye, *s);
      }));
      EXPECT_GE(seen, 1) << z->gameObject().name() << " woke with none of its " << soldiers.size()
                         << " soldiers in sight of the player at " << eye.x << " " << eye.y << " " << eye.z;
    }
  }
  EXPECT_GT(checked, 0) << "the walk woke no zone";
}

TEST_P(EachMission, PlayedWithTheStartingWeaponItIsWonWithinItsCountdownEverySoldierDownAndTheBeaconLit) {
  const MissionSlot& m = GetParam();
  startMission(m);  // a fresh store: the pistol, slot 0
  makeUnkillable(scene());
  const float countdown = countdownOf(group(m.mission)).timeLeft;
  int soldiers = 0;
  forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& z) { soldiers += zoneRow(z.gameObject().name())->n; });
  Ref<GameObject> beacon = group(m.mission).transform().find("Beacon");
  ASSERT_TRUE(beacon);
  EXPECT_FALSE(beacon->activeSelf());
  autoplay::MissionPilot player;
  bool lit = false;
  const double started = engine.clock().time;
  for (int frames = 0; scene().name() != "GameComplete" && scene().name() != "GameOver" && frames < 20000; ++frames) {
    player.tick(engine);
    engine.frame(kDt);
    lit = lit || (beacon && beacon->activeSelf());
  }
  ASSERT_EQ(scene().name(), "GameComplete");
  EXPECT_LT(engine.clock().time - started - introSeconds(m), countdown);
  // Squads stand beside and behind the way too: once the way out shows, a soldier or two may be left standing
  // where the route no longer looks.
  EXPECT_GE(store.readInt(keys::kTotalScore), 50 * (soldiers - 2)) << "the soldiers of every zone fell";
  EXPECT_TRUE(lit) << "the score reached the soldiers' threshold and showed the beacon";
}

INSTANTIATE_TEST_SUITE_P(Levels, EachMission, ::testing::ValuesIn(allMissions()), missionName);

class Missions : public ::testing::Test, public ShippedGame {};

TEST_F(Missions, EachZoneNameOfTheTableIsUsedByItsMission) {
  // Names point at missions: "SoldierActive12 3" belongs to mission 12; the first two serve the early missions.
  std::set<std::string> used;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    forEachUnder<SoldierActive>(group(m.mission), [&](SoldierActive& z) {
      const std::string& name = z.gameObject().name();
      used.insert(name);
      int pointsAt = std::atoi(name.c_str() + std::string("SoldierActive").size());
      if (pointsAt >= 8) {
        EXPECT_TRUE(pointsAt == m.mission || pointsAt == m.mission - 1) << name << " in " << m.mission;
      } else {
        EXPECT_LE(m.mission, 7) << name << " in " << m.mission;
      }
    });
  }
  for (const ZoneRow& row : kZones) EXPECT_TRUE(used.count(std::string(row.name))) << row.name << " is in no mission";
}

// The sun's height over the horizon, in degrees.
float elevationOf(const Sky& sky) { return std::asin(normalized(sky.toSun).y) / kDegToRad; }
float brightnessOf(Color c) { return c.r + c.g + c.b; }

TEST_F(Missions, EachMissionIsUnderItsPlacesSkyAndTheBaseIsAtDusk) {
  // Missions 25 to 30 are the base at dusk: a low warm sun under a zenith darker than its horizon and than every
  // daytime sky's; the places before them are under a high sun, their zenith deeper than the haze but still light.
  float darkestDay = 1e9f;
  std::vector<float> duskZeniths;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    std::vector<const Sky*> skies;
    scene().forEachObject([&](GameObject& o) {
      if (Ref<Sky> s = o.get<Sky>(); s && o.activeInHierarchy()) skies.push_back(s.get());
    });
    ASSERT_EQ(skies.size(), 1u) << "mission " << m.mission;
    const Sky& sky = *skies.front();
    EXPECT_LT(brightnessOf(sky.zenith), brightnessOf(sky.horizon)) << "mission " << m.mission;
    if (m.mission >= 25) {
      EXPECT_LT(elevationOf(sky), 20.0f) << "mission " << m.mission;
      EXPECT_GT(sky.sun.r, 2.0f * sky.sun.b) << "mission " << m.mission;
      EXPECT_GT(sky.horizon.r, sky.horizon.b + 0.2f) << "mission " << m.mission << ": the glow at the horizon";
      duskZeniths.push_back(brightnessOf(sky.zenith));
    } else {
      EXPECT_GT(elevationOf(sky), 35.0f) << "mission " << m.mission;
      darkestDay = std::min(darkestDay, brightnessOf(sky.zenith));
    }
  }
  EXPECT_EQ(duskZeniths.size(), 6u);
  for (float zenith : duskZeniths) EXPECT_LT(zenith, 0.5f * darkestDay);
}

TEST_F(Missions, CodedDoorsStandBeforeAtLeastTwoGoalsAndMissionTwentyTakesItsDoorAway) {
  int doors = 0;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    int zones = 0, panels = 0;
    forEachUnder<FinishDoor>(group(m.mission), [&](FinishDoor& d) {
      ++zones;
      EXPECT_TRUE(d.code);
      EXPECT_FALSE(d.code->activeSelf()) << "the panel shows only when the player walks in";
    });
    forEachUnder<Code>(group(m.mission), [&](Code& c) {
      ++panels;
      EXPECT_TRUE(c.door && !c.door->enabled()) << "the door's animation waits for the code";
      EXPECT_TRUE(c.one && c.one->activeSelf());
    });
    EXPECT_EQ(zones, panels);
    doors += zones;
  }
  EXPECT_GE(doors, 2);

  // A wrong key ends the run, whatever the stage.
  startMission({6, "GamePlay", 5});
  makeUnkillable(scene());
  autoplay::MissionPilot walker({.fight = false});
  for (int frames = 0; engine.timeScale() != 0.0f && frames < 6000; ++frames) {
    walker.tick(engine);
    engine.frame(kDt);
  }
  ASSERT_EQ(engine.timeScale(), 0.0f) << "the door zone froze play";
  Button* wrong = nullptr;
  forEachUnder<Button>(group(6), [&](Button& b) {
    if (b.gameObject().activeInHierarchy() && autoplay::calls(b, "over")) wrong = &b;
  });
  ASSERT_NE(wrong, nullptr);
  ASSERT_TRUE(autoplay::tap(engine, *wrong));
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(scene().name(), "GameOver");
  EXPECT_EQ(engine.timeScale(), 1.0f);

  startMission({20, "GamePlay2", 12});
  EXPECT_FALSE(scene().find("/Missions/Mission20/Door")->activeSelf());
  EXPECT_TRUE(scene().find("/Missions/Mission20/Door")->get<BoxCollider>()) << "a door that would bar the way";
}

// The solid boxes of a mission's own geometry, each its size and its place from the mission's start, to a
// decimetre: two missions laid out alike share most of them.
std::multiset<std::string> layoutOf(GameObject& group) {
  std::vector<Vec3> route = autoplay::routeOf(group);
  Vec3 origin = route.empty() ? Vec3{} : route.front();
  std::multiset<std::string> boxes;
  forEachUnder<BoxCollider>(group, [&](BoxCollider& b) {
    if (b.isTrigger) return;
    Vec3 p = b.gameObject().transform().position() - origin;
    Vec3 size = b.size;
    auto dm = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 10.0f))); };
    boxes.insert(dm(size.x) + " " + dm(size.y) + " " + dm(size.z) + " @ " + dm(p.x) + " " + dm(p.y) + " " + dm(p.z));
  });
  return boxes;
}

TEST_F(Missions, NoTwoMissionsAreLaidOutAlike) {
  std::vector<std::multiset<std::string>> layouts;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    layouts.push_back(layoutOf(group(m.mission)));
    EXPECT_GE(layouts.back().size(), 10u) << "mission " << m.mission << " has walls, floors and cover";
  }
  for (std::size_t a = 0; a < layouts.size(); ++a)
    for (std::size_t b = a + 1; b < layouts.size(); ++b) {
      std::vector<std::string> shared;
      std::set_intersection(layouts[a].begin(), layouts[a].end(), layouts[b].begin(), layouts[b].end(),
                            std::back_inserter(shared));
      std::size_t smaller = std::min(layouts[a].size(), layouts[b].size());
      EXPECT_LT(shared.size() * 2, smaller) << "missions " << a + 1 << " and " << b + 1 << " share " << shared.size()
                                            << " of " << smaller << " boxes";
    }
}

// The code each stage of a panel takes: the letter of the one key in the stage that does not end the run.
std::string codeThePanelTakes(const Code& panel) {
  std::string code;
  for (const Ref<GameObject>& stage : {panel.one, panel.two, panel.three, panel.four}) {
    std::string right;
    forEachUnder<Button>(*stage, [&](Button& b) {
      Ref<Text> label = b.gameObject().getInChildren<Text>();
      if (!autoplay::calls(b, "over") && label) right += label->text;
    });
    code += right;
  }
  return code;
}

TEST_F(Missions, ACodedDoorsCodeIsPaintedOnASignOnTheWayAndNowhereInWriting) {
  int doors = 0;
  for (const MissionSlot& m : allMissions()) {
    startMission(m);
    std::vector<Code*> panels;
    forEachUnder<Code>(group(m.mission), [&](Code& c) { panels.push_back(&c); });
    if (panels.empty()) continue;
    SCOPED_TRACE("mission " + std::to_string(m.mission));
    ++doors;
    std::vector<Ref<GameObject>> signs = autoplay::codeSignsIn(group(m.mission));
    ASSERT_EQ(signs.size(), 1u);
    std::string painted = autoplay::codeOnSign(*signs.front());
    EXPECT_EQ(painted.size(), 4u);
    for (Code* panel : panels) EXPECT_EQ(codeThePanelTakes(*panel), painted) << "the sign shows the panel's code";
    // No text of the scene, the panel's included, spells the code: it is read off the wall or not at all.
    scene().forEachObject([&](GameObject& o) {
      if (Ref<Text> t = o.get<Text>()) {
        EXPECT_EQ(t->text.find(painted), std::string::npos) << o.path() << ": " << t->text;
      }
    });
    // The route passes close enough to read it, with nothing in between.
    Vec3 sign = signs.front()->transform().position();
    bool readable = false;
    for (Vec3 p : autoplay::routeOf(group(m.mission))) {
      Vec3 eye = p + Vec3{0, 0.6f, 0};
      readable = readable || (distance(eye, sign) < autoplay::MissionPilot::kReadingDistance && autoplay::clearOfWalls(scene(), eye, sign + normalized(eye - sign) * 0.1f));
    }
    EXPECT_TRUE(readable) << "the sign can be read from the route";
  }
  EXPECT_GE(doors, 2);
}

TEST(LevelFiles, TheScenesAreWhatTheLevelTableGives) {
  std::string command = "python3 " BS_CONTENT_DIR "/../tools/make_levels.py --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/make_levels.py after changing the level or weapon table";
}

}  // namespace
}  // namespace bs::test
