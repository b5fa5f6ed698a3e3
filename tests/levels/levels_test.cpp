// The thirty missions as they ship: each one's set-up leaves its own group alone active with its own placement;
// its zones are rows of the zone table with soldiers enough of the row's class, turning towards the player; its
// goal is reached by walking the mission's route with the real first-person body, through a coded door where
// there is one, and not by walking straight ahead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "app/autoplay/buttons.h"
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
  Vec3 goal = group(m.mission).transform().find("Goal")->transform().position();
  EXPECT_LT(distance(route.back(), goal), 0.5f);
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

TEST_P(EachMission, WalkingTheRouteReachesTheGoalWithinTheCountdown) {
  const MissionSlot& m = GetParam();
  startMission(m);
  makeUnkillable(scene());
  const float countdown = countdownOf(group(m.mission)).timeLeft;
  autoplay::MissionPilot walker({.fight = false});
  const double started = engine.clock().time;
  bool door = false;
  int frames = 0;
  while (scene().name() != "GameComplete" && scene().name() != "GameOver" && frames++ < 20000) {
    walker.tick(engine);
    door = door || engine.timeScale() == 0.0f;
    engine.frame(kDt);
  }
  ASSERT_EQ(scene().name(), "GameComplete") << "after " << frames << " frames";
  // The countdown runs from the moment the player has control, after the first mission's intro.
  double took = engine.clock().time - started - introSeconds(m);
  EXPECT_LT(took, countdown) << "the countdown leaves time for the fights";
  // Walking is a fair part of the mission: a countdown many times the walk would not matter.
  EXPECT_LT(countdown, 5 * took) << "a countdown that does not matter";
  // A coded door stops play until its four keys are in, pressed on the panel.
  EXPECT_EQ(walker.doorKeysPressed(), door ? 4 : 0);
  EXPECT_EQ(store.readInt(keys::kTotalScore), 0) << "no shot was fired";
  if (m.mission < 30) {
    EXPECT_EQ(store.readInt(keys::levelKey(m.mission + 1)), m.mission + 1);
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
  EXPECT_EQ(store.readInt(keys::kTotalScore), 50 * soldiers) << "every soldier of every zone fell";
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

TEST(LevelFiles, TheScenesAreWhatTheLevelTableGives) {
  std::string command = "python3 " BS_CONTENT_DIR "/../tools/make_levels.py --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/make_levels.py after changing the level table";
}

}  // namespace
}  // namespace bs::test
