// Fights in the shipped missions, with the real content and physics: beam shots among the soldiers' own
// projectiles, one projectile through a row of hit zones, a soldier shot dead before its zone wakes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/fight.h"
#include "app/autoplay/route.h"
#include "combat/enemy_shooter.h"
#include "levels_fixture.h"
#include "missions/soldier_active.h"
#include "platform/physics/scene/colliders.h"

namespace bs::test {
namespace {

const MissionSlot kMissionTwo{2, "GamePlay", 1};
const MissionSlot kMissionTwelve{12, "GamePlay2", 4};

class ShippedFights : public ::testing::Test, public ShippedGame {
 protected:
  // The player stands in the middle of the zone, which wakes it in the next physics step.
  void walkInto(const GameObject& zone) {
    at("/Player").transform().setPosition(zone.transform().position());
    run(0.1f);
  }
  // Then steps out from behind the area's cover, to stand in the open some metres before the soldiers at `from`.
  void standBefore(Vec3 from, const GameObject& zone, float metres = 4.0f) {
    Vec3 towards = zone.transform().position() - from;
    Vec3 spot = from + normalized(Vec3{towards.x, 0, towards.z}) * metres;
    at("/Player").transform().setPosition({spot.x, at("/Player").transform().position().y, spot.z});
  }
  // A copy of the projectile template `name` at `from`, pushed towards `to` as a gun of force `force` pushes it.
  void shoot(const std::string& name, Vec3 from, Vec3 to, float force) {
    std::string why;
    GameObject* bullet = content->templates().forReference(name, why);
    if (!bullet) throw std::runtime_error(why);
    Vec3 aim = normalized(to - from);
    GameObject& copy = scene().instantiate(*bullet, from, Quat::lookRotation(aim));
    copy.get<Rigidbody>()->addForce(aim * force);
  }
  std::vector<GameObject*> rootsNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* root : scene().roots())
      if (root->name() == name && !root->destroyed()) out.push_back(root);
    return out;
  }
};

// The shooters' projectiles fly on the layer that beam rays pass through: a soldier's beam shot, fired together
// with its projectile, ends on what it is aimed at and not on the projectile a metre ahead of the gun.
TEST_F(ShippedFights, ASoldiersBeamShotPassesItsOwnProjectile) {
  startMission(kMissionTwo);
  GameObject& zone = at("/Missions/Mission2/Area1/SoldierActive");
  walkInto(zone);
  std::vector<Ref<EnemyMultiShooter>> squad = autoplay::soldiersIn(at("/Missions/Mission2/Area1"));
  ASSERT_EQ(squad.size(), 4u);
  ASSERT_TRUE(std::all_of(squad.begin(), squad.end(), [](auto& s) { return s->enabled(); })) << "the squad woke";
  // Out from behind the cover, 6 m square before the middle of the row, so that no soldier stands behind another.
  Vec3 first = squad.front()->transform().position(), last = squad.back()->transform().position();
  Vec3 across = normalized(cross(Vec3::up(), last - first));
  Vec3 middle = (first + last) * 0.5f;
  if (dot(zone.transform().position() - middle, across) < 0) across = across * -1.0f;
  Vec3 spot = middle + Vec3{across.x, 0, across.z} * 6.0f;
  at("/Player").transform().setPosition({spot.x, at("/Player").transform().position().y, spot.z});
  run(1.1f);  // the first projectile and beam shot, 1 s after waking

  // The projectiles of the volley are a metre or two out of the guns when the beams look for what they strike.
  std::vector<GameObject*> hits = rootsNamed("beam_hit");
  EXPECT_EQ(hits.size(), squad.size()) << "each beam shot met something";
  int onThePlayer = 0;
  for (GameObject* hit : hits) {
    Vec3 spot = hit->transform().position();
    float nearest = 1e9f;
    for (const Ref<EnemyMultiShooter>& s : squad) nearest = std::min(nearest, length(spot - s->transform().position()));
    EXPECT_FALSE(nearest > 0.2f && nearest < 2.5f) << "a beam shot ended on its projectile, " << nearest << " m out";
    onThePlayer += length(spot - at("/Player").transform().position()) < 1.0f;
  }
  EXPECT_GE(onThePlayer, 3) << "the beams reach the player they are aimed at";
}

struct RowShot {
  const char* bullet;  // the projectile template of a weapon
  int32_t first;       // the hit points the first soldier on its way is left with
  friend std::ostream& operator<<(std::ostream& os, const RowShot& c) { return os << c.bullet; }
};

class OneShotDownARow : public ShippedFights, public ::testing::WithParamInterface<RowShot> {};

// Fired along mission 2's first squad, dormant in a row, one projectile crosses all four hit zones within one
// physics step. The first zone on its way spends it.
TEST_P(OneShotDownARow, OnlyTheFirstSoldierOnItsWayIsHit) {
  startMission(kMissionTwo);
  std::vector<Ref<EnemyMultiShooter>> row = autoplay::soldiersIn(at("/Missions/Mission2/Area1"));
  ASSERT_EQ(row.size(), 4u);
  // From the far end of the row towards the near end, so that the soldier the zone table lists last is met first.
  Vec3 first = autoplay::aimPoint(*row.back()), last = autoplay::aimPoint(*row.front());
  shoot(GetParam().bullet, first + normalized(first - last) * 2.0f, last, 2000.0f);
  run(0.2f);
  std::vector<int32_t> left;
  for (auto it = row.rbegin(); it != row.rend(); ++it) left.push_back((*it)->Enemy);
  EXPECT_EQ(left, (std::vector<int32_t>{GetParam().first, 100, 100, 100}));
  EXPECT_EQ(kills::killcount, GetParam().first == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, OneShotDownARow,
                         ::testing::Values(RowShot{"bullet4", 50}, RowShot{"bullet5", 0}, RowShot{"bullet", 80}));

// The beam gun's projectile is told of the soldier's body it flew into even though the hit zone in front of the
// body spent it.
TEST_F(ShippedFights, TheBeamGunsProjectileStillNotesTheSoldierItStruck) {
  startMission(kMissionTwo);
  EnemyMultiShooter& soldier = *autoplay::soldiersIn(at("/Missions/Mission2/Area1")).front();
  Vec3 target = autoplay::aimPoint(soldier);
  shoot("bullet5", target + soldier.transform().forward() * 3.0f, target, 2000.0f);
  run(0.2f);
  EXPECT_EQ(soldier.Enemy, 0);
  EXPECT_EQ(bs::log().lines(), (std::vector<std::string>{"Hit", "enemy"}));
}

struct DormantKill {
  float zoneAfter;  // seconds from the kill to the player's walking into the zone
  bool bodyGone;    // removed by then (3 s after the death)
  friend std::ostream& operator<<(std::ostream& os, const DormantKill& c) { return os << c.zoneAfter << " s later"; }
};

class ShotDeadWhileDormant : public ShippedFights, public ::testing::WithParamInterface<DormantKill> {};

// Mission 12's "SoldierActive12 2" wakes on the player only: a projectile flies through it and kills a soldier of
// its squad before the squad ever wakes. The player walks in while the body lies there, or after it has gone, and
// steps out into the living soldier's view.
TEST_P(ShotDeadWhileDormant, StaysDeadCountsOnceAndTheRestOfTheSquadStillWakes) {
  startMission(kMissionTwelve);
  GameObject* zone = nullptr;
  scene().forEachObject([&](GameObject& o) {
    if (o.name() == "SoldierActive12 2" && o.get<SoldierActive>()) zone = &o;
  });
  ASSERT_NE(zone, nullptr);
  SoldierActive& squad = *zone->get<SoldierActive>();
  EnemyMultiShooter& victim = *squad.barrel[0]->get<EnemyMultiShooter>();
  EnemyMultiShooter& mate = *squad.barrel[1]->get<EnemyMultiShooter>();
  Vec3 target = autoplay::aimPoint(victim);
  shoot("bullet5", target + victim.transform().forward() * 3.0f, target, 2000.0f);
  run(0.2f);
  ASSERT_EQ(victim.Enemy, 0);
  ASSERT_EQ(kills::killcount, 1);
  ASSERT_FALSE(mate.enabled()) << "the projectile did not wake the zone";

  run(GetParam().zoneAfter);
  bs::log().clear();
  walkInto(*zone);
  EXPECT_TRUE(mate.enabled()) << "the rest of the squad wakes";
  // Then onto the nearest point of the route from which the living soldier is in sight.
  std::vector<Vec3> route = autoplay::routeOf(*scene().find("/Missions/Mission12"));
  Vec3 seen = route.back();
  float best = 1e9f;
  for (std::size_t i = 1; i < route.size(); ++i)
    for (float t = 0; t < 1.0f; t += 0.05f) {
      Vec3 p = route[i - 1] + (route[i] - route[i - 1]) * t;
      float d = distance(p, mate.transform().position());
      if (d < best && autoplay::inSight(scene(), p + Vec3{0, 0.8f, 0}, mate)) {
        best = d;
        seen = p;
      }
    }
  at("/Player").transform().setPosition(seen);
  EXPECT_EQ(squad.barrel[0].gone(), GetParam().bodyGone);
  if (!GetParam().bodyGone) {
    EXPECT_EQ(victim.Enemy, 0) << "not brought back by its start-up";
  }
  run(2.0f);  // the squad's first volley comes 1 s after waking
  EXPECT_EQ(mate.Enemy, 100);
  EXPECT_EQ(kills::killcount, 1);
  EXPECT_EQ(kills::score, 50);
  // Only the living soldier shoots at the player standing in the zone; nothing is left unwoken with an error.
  EXPECT_EQ(bs::log().lines(), (std::vector<std::string>{"Active", "health"}));
}

INSTANTIATE_TEST_SUITE_P(Moments, ShotDeadWhileDormant, ::testing::Values(DormantKill{1.0f, false}, DormantKill{4.0f, true}));

}  // namespace
}  // namespace bs::test

namespace bs::test {
namespace {

// Mission 2's two squads are of the first shooter class. KILLS counts the mission from 0, whatever the run before
// it left (here a lost run's 7), and never drops as the second squad wakes.
TEST_F(ShippedFights, KillsCountTheMissionFromZeroAndNeverDropWhenTheNextSquadWakes) {
  kills::killcount = 7;
  startMission(kMissionTwo);
  EXPECT_EQ(kills::killcount, 0);
  std::vector<int32_t> seen{kills::killcount};
  auto runWatching = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      engine.frame(kDt);
      seen.push_back(kills::killcount);
    }
  };
  auto shootDown = [&](EnemyMultiShooter& soldier) {
    // From a step before the soldier on its side towards the player at the start.
    Vec3 target = autoplay::aimPoint(soldier);
    Vec3 towards = at("/Player").transform().position() - target;
    shoot("bullet5", target + normalized(Vec3{towards.x, 0, towards.z}) * 1.5f, target, 2000.0f);
    runWatching(0.2f);
  };
  std::vector<Ref<EnemyMultiShooter>> first = autoplay::soldiersIn(at("/Missions/Mission2/Area1"));
  for (const Ref<EnemyMultiShooter>& s : first) shootDown(*s);
  EXPECT_EQ(kills::killcount, 4);

  GameObject& zone = at("/Missions/Mission2/Area2/SoldierActive");
  at("/Player").transform().setPosition(zone.transform().position());
  runWatching(0.5f);
  std::vector<Ref<EnemyMultiShooter>> second = autoplay::soldiersIn(at("/Missions/Mission2/Area2"));
  ASSERT_TRUE(second.front()->enabled()) << "the second squad woke";
  EXPECT_EQ(kills::killcount, 4);
  shootDown(*second.front());
  EXPECT_EQ(kills::killcount, 5);
  EXPECT_EQ(second.front()->Killcount->text, "5");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the count dropped on the way";
}

}  // namespace
}  // namespace bs::test

namespace bs::test {
namespace {

// A soldier's body is solid to the player's: walking straight at one of mission 2's first squad stops at it, from
// ahead and from its side, while the shots at it still reach its hit zone (the tests above).
struct WalkAt {
  const char* from;
  const char* soldier;
  Vec3 offset;  // from the soldier's feet, on the ground, in the row's terms; the player walks back along it
  friend std::ostream& operator<<(std::ostream& os, const WalkAt& c) { return os << c.from; }
};

class WalkingIntoASoldier : public ShippedFights, public ::testing::WithParamInterface<WalkAt> {};

TEST_P(WalkingIntoASoldier, StopsAtItsBody) {
  startMission(kMissionTwo);
  GameObject& soldier = at(std::string("/Missions/Mission2/Area1/Squad1/") + GetParam().soldier);
  Vec3 feet = soldier.transform().position();
  GameObject& player = at("/Player");
  float reach = 0.4f + player.get<CharacterController>()->radius;  // the two capsules' radii
  // The offset in the squad's own terms: x along its row (from the third soldier to the fourth), z against the way
  // the soldier faces.
  Vec3 along = at("/Missions/Mission2/Area1/Squad1/Soldier4").transform().position() -
               at("/Missions/Mission2/Area1/Squad1/Soldier3").transform().position();
  along = normalized(Vec3{along.x, 0, along.z});
  Vec3 facing = soldier.transform().forward();
  facing = normalized(Vec3{facing.x, 0, facing.z});
  Vec3 offset = along * GetParam().offset.x - facing * GetParam().offset.z;
  Vec3 start = feet + offset;
  player.transform().setPosition({start.x, player.transform().position().y, start.z});
  Vec3 towards = normalized(Vec3{-offset.x, 0, -offset.z});
  float yaw = std::atan2(towards.x, towards.z) * 57.2957795f;
  player.transform().setRotation(Quat::euler({0, yaw, 0}));
  input().move = {0, 1};
  run(2.0f);
  input().move = {};
  Vec3 at = player.transform().position() - feet;
  float apart = length(Vec3{at.x, 0, at.z});
  EXPECT_GE(apart, reach - 0.05f) << "walked into the soldier";
  EXPECT_LE(apart, reach + 0.1f) << "stopped short of it";
  EXPECT_GT(dot(Vec3{at.x, 0, at.z}, offset), 0.0f) << "walked through it";
}

INSTANTIATE_TEST_SUITE_P(Sides, WalkingIntoASoldier,
                         ::testing::Values(WalkAt{"ahead", "Soldier2", {0, 0, -3}},
                                           WalkAt{"the end of the row", "Soldier4", {2, 0, 0}}));

}  // namespace
}  // namespace bs::test
