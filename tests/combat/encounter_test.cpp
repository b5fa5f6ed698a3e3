// Encounter zones: the zone's own name picks its row of the zone table, the entering object's tag must be one the
// row wakes on, and waking enables the row's shooter class and the LookAt on the first n soldiers. Entries are real:
// the player's body walks in, or a projectile flies through.
#include <set>

#include "combat_fixture.h"
#include "missions/soldier_active.h"

namespace bs::test {
namespace {

class EncounterTest : public CombatTest {
 protected:
  // A zone named `name`, 2 units a side, 5 units ahead of the origin along +z, with `count` soldiers of
  // `member` standing well aside.
  SoldierActive& encounter(const std::string& name, const std::string& member, int count) {
    GameObject& z = object(name);
    z.transform().setPosition({0, 1, 5});
    BoxCollider& box = z.add<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    SoldierActive& zone = add<SoldierActive>(z, "SoldierActive");
    hidden = &object("Hide");
    zone.hide = hidden;
    for (int i = 0; i < count; ++i) {
      soldiers.push_back(soldier(member, {20.0f + 3.0f * static_cast<float>(i), 0, 10}));
      zone.barrel.push_back(soldiers.back().gun);
      zone.enemy.push_back(soldiers.back().body);
    }
    return zone;
  }
  void walkIn() {
    if (!body) {
      body = &object("Player");
      body->setTag("Player");
      body->transform().setPosition({0, 1, 0});
      body->add<CharacterController>();
      step();
    }
    for (int i = 0; i < 25; ++i) {
      body->get<CharacterController>()->move({0, 0, 0.2f});
      step();
    }
  }
  void fireThrough(const std::string& tag) {
    shoot(tag, {0, 1, 0});
    run(0.5f);
  }
  std::vector<bool> shootersOn() const {
    std::vector<bool> out;
    for (const Soldier& s : soldiers) out.push_back(s.shooter->enabled());
    return out;
  }
  std::vector<bool> lookAtsOn() const {
    std::vector<bool> out;
    for (const Soldier& s : soldiers) out.push_back(s.lookAt->enabled());
    return out;
  }
  static std::vector<bool> firstOf(int n, int of) {
    std::vector<bool> out(static_cast<std::size_t>(of), false);
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = true;
    return out;
  }

  std::vector<Soldier> soldiers;
  GameObject* hidden = nullptr;
  GameObject* body = nullptr;
};

struct EntryCase {
  const char* zone;
  const char* member;
  int soldiers;
  const char* entering;  // "Player" walks in; any other tag is a projectile flying through
  int woken;             // 0: the entry does nothing
  friend std::ostream& operator<<(std::ostream& os, const EntryCase& c) {
    return os << '"' << c.zone << "\" entered by " << c.entering;
  }
};

class Entry : public EncounterTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(Entry, WakesTheRowsSoldiersOnlyForItsNameAndTags) {
  const EntryCase& c = GetParam();
  encounter(c.zone, c.member, c.soldiers);
  play();
  if (std::string(c.entering) == "Player") walkIn();
  else fireThrough(c.entering);

  EXPECT_EQ(shootersOn(), firstOf(c.woken, c.soldiers));
  EXPECT_EQ(lookAtsOn(), firstOf(c.woken, c.soldiers));
  EXPECT_EQ(hidden->activeSelf(), c.woken == 0);
  EXPECT_EQ(logged("Active"), c.woken > 0 ? 1 : 0);
  for (const Soldier& s : soldiers) EXPECT_EQ(s.shooter->started(), s.shooter->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Entry,
    ::testing::Values(
        // The player's body wakes "SoldierActive12 2"; projectiles do not.
        EntryCase{"SoldierActive12 2", "EnemyMultiShooter5", 3, "Player", 2},
        EntryCase{"SoldierActive12 2", "EnemyMultiShooter5", 3, "Bullet", 0},
        EntryCase{"SoldierActive12 2", "EnemyMultiShooter5", 3, "Bullet5", 0},
        // Projectiles wake "SoldierActive12 3"; the body does not.
        EntryCase{"SoldierActive12 3", "EnemyMultiShooter5", 3, "Bullet3", 2},
        EntryCase{"SoldierActive12 3", "EnemyMultiShooter5", 3, "Bullet4", 2},
        EntryCase{"SoldierActive12 3", "EnemyMultiShooter5", 3, "Player", 0},
        // A row of its own beside "SoldierActive18 1" and "SoldierActive18 2".
        EntryCase{"SoldierActive18 12", "EnemyMultiShooter6", 5, "Bullet2", 4},
        EntryCase{"SoldierActive18 1", "EnemyMultiShooter6", 5, "Player", 4},
        // Names that differ in case or spacing are no row at all.
        EntryCase{"soldierActive12 1", "EnemyMultiShooter5", 5, "Player", 0},
        EntryCase{"SoldierActive12  1", "EnemyMultiShooter5", 5, "Player", 0},
        EntryCase{"SoldierActive121", "EnemyMultiShooter5", 5, "Player", 0},
        EntryCase{"SoldierActive12 1 ", "EnemyMultiShooter5", 5, "Player", 0},
        EntryCase{"SoldierActive 3", "EnemyMultiShooter3", 6, "Player", 0},
        // Nine soldiers: the ninth stays dormant.
        EntryCase{"SoldierActive25 1", "EnemyMultiShooter8", 9, "Bullet", 8},
        EntryCase{"SoldierActive", "EnemyMultiShooter", 4, "Player", 4},
        // Enemy projectiles and untagged objects wake nothing.
        EntryCase{"SoldierActive26", "EnemyMultiShooter8", 8, "enebullet", 0},
        EntryCase{"SoldierActive26", "EnemyMultiShooter8", 8, "Untagged", 0}));

TEST_F(EncounterTest, EveryEntryWakesTheSameSoldiersAgainAndLogsEachTime) {
  encounter("SoldierActive9 1", "EnemyMultiShooter4", 5);
  play();
  for (int i = 0; i < 3; ++i) fireThrough("Bullet");
  EXPECT_EQ(logged("Active"), 3);
  EXPECT_EQ(shootersOn(), firstOf(4, 5));
  run(1.0f);
  EXPECT_EQ(spawnsOf("enebullet"), 4) << "each woken soldier started once";
}

TEST_F(EncounterTest, TheFirstZoneWakesItsSoldiersWithoutTouchingTheCounts) {
  encounter("SoldierActive", "EnemyMultiShooter", 4);
  play();
  kills::killcount = 9;
  kills::score = 250;
  walkIn();
  ASSERT_EQ(shootersOn(), firstOf(4, 4));
  EXPECT_EQ(kills::killcount, 9);
  EXPECT_EQ(kills::score, 250);
}

TEST_F(EncounterTest, ASoldierOfAnotherClassStopsTheWakingThereAndTheLogLine) {
  SoldierActive& zone = encounter("SoldierActive14 2", "EnemyMultiShooter6", 6);
  Soldier stranger = soldier("EnemyMultiShooter5", {40, 0, 10});
  zone.barrel[2] = stranger.gun;
  play();
  walkIn();
  EXPECT_EQ(shootersOn(), (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(lookAtsOn(), std::vector<bool>(6, false));
  EXPECT_FALSE(stranger.shooter->enabled());
  EXPECT_FALSE(hidden->activeSelf()) << "done before the shooters";
  EXPECT_EQ(logged("Active"), 0);
  expectedStops = 1;
}

TEST_F(EncounterTest, WithoutItsHideObjectAZoneDoesNothing) {
  SoldierActive& zone = encounter("SoldierActive3", "EnemyMultiShooter3", 6);
  zone.hide = nullptr;
  play();
  walkIn();
  EXPECT_EQ(shootersOn(), std::vector<bool>(6, false));
  EXPECT_EQ(logged("Active"), 0);
  expectedStops = 1;
}

TEST_F(EncounterTest, TheTableHoldsFiftyThreeZonesOfRegisteredShooterClasses) {
  std::set<std::string_view> names;
  int everyone = 0, playerOnly = 0, projectiles = 0;
  for (const ZoneRow& row : kZones) {
    names.insert(row.name);
    everyone += row.wakesOn == WakesOn::Everyone;
    playerOnly += row.wakesOn == WakesOn::PlayerOnly;
    projectiles += row.wakesOn == WakesOn::Projectiles;
    const TypeInfo* type = engine.types().find(row.shooter);
    ASSERT_NE(type, nullptr) << row.name;
    EXPECT_NE(dynamic_cast<EnemyMultiShooter*>(type->create().get()), nullptr) << row.name;
    EXPECT_GE(row.n, 2) << row.name;
    EXPECT_LE(row.n, 8) << row.name;
  }
  EXPECT_EQ(names.size(), 53u) << "each name once";
  EXPECT_EQ(everyone, 41);
  EXPECT_EQ(playerOnly, 11);
  EXPECT_EQ(projectiles, 1);
}

}  // namespace
}  // namespace bs::test
