#pragma once
// Encounter zones. A zone is a trigger volume whose object name selects a row of the zone table: which tags wake
// it, which class of the shooter family it switches on, and for how many of its soldiers. Waking hides `hide`,
// enables the shooter on the first n elements of `barrel` and the LookAt on the first n elements of `enemy`, and
// logs "Active". The zone keeps no mark: every qualifying entry does it all again, which changes nothing but the
// log. Soldiers whose bodies have been removed (3 s after their death) are passed over.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/physics/scene/colliders.h"

namespace bs {

enum class WakesOn : uint8_t {
  Everyone,     // "Player" and the player's projectile tags
  PlayerOnly,   // "Player"
  Projectiles,  // the player's projectile tags, one a weapon ("Bullet" .. "Bullet5")
};
bool wakes(WakesOn set, std::string_view tag);

struct ZoneRow {
  std::string_view name;     // matched whole, case and spaces included
  WakesOn wakesOn;
  std::string_view shooter;  // the member of the shooter family
  int32_t n;                 // soldiers woken: elements 0 .. n-1 of `barrel` and of `enemy`
};

// clang-format off
inline constexpr std::array<ZoneRow, 53> kZones{{
    {"SoldierActive",      WakesOn::Everyone,    "EnemyMultiShooter",  4},
    {"SoldierActive3",     WakesOn::Everyone,    "EnemyMultiShooter3", 6},
    {"SoldierActive8 1",   WakesOn::Everyone,    "EnemyMultiShooter3", 2},
    {"SoldierActive8 2",   WakesOn::Everyone,    "EnemyMultiShooter3", 2},
    {"SoldierActive8 3",   WakesOn::Everyone,    "EnemyMultiShooter3", 2},
    {"SoldierActive9 1",   WakesOn::Everyone,    "EnemyMultiShooter4", 4},
    {"SoldierActive9 2",   WakesOn::Everyone,    "EnemyMultiShooter4", 4},
    {"SoldierActive10 2",  WakesOn::Everyone,    "EnemyMultiShooter4", 4},
    {"SoldierActive11 1",  WakesOn::Everyone,    "EnemyMultiShooter5", 5},
    {"SoldierActive11 2",  WakesOn::Everyone,    "EnemyMultiShooter5", 2},
    {"SoldierActive11 3",  WakesOn::Everyone,    "EnemyMultiShooter5", 2},
    {"SoldierActive12 1",  WakesOn::Everyone,    "EnemyMultiShooter5", 5},
    {"SoldierActive12 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter5", 2},
    {"SoldierActive12 3",  WakesOn::Projectiles, "EnemyMultiShooter5", 2},
    {"SoldierActive13 1",  WakesOn::Everyone,    "EnemyMultiShooter5", 2},
    {"SoldierActive13 2",  WakesOn::Everyone,    "EnemyMultiShooter5", 5},
    {"SoldierActive13 3",  WakesOn::Everyone,    "EnemyMultiShooter5", 2},
    {"SoldierActive14 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 2},
    {"SoldierActive14 2",  WakesOn::Everyone,    "EnemyMultiShooter6", 6},
    {"SoldierActive14 3",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 2},
    {"SoldierActive15 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 2},
    {"SoldierActive15 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 5},
    {"SoldierActive15 3",  WakesOn::Everyone,    "EnemyMultiShooter6", 3},
    {"SoldierActive16 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 2},
    {"SoldierActive16 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 5},
    {"SoldierActive16 3",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 3},
    {"SoldierActive17 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 2},
    {"SoldierActive17 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 3},
    {"SoldierActive17 3",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 3},
    {"SoldierActive17 4",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 2},
    {"SoldierActive18 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 4},
    {"SoldierActive18 12", WakesOn::Everyone,    "EnemyMultiShooter6", 4},
    {"SoldierActive18 2",  WakesOn::Everyone,    "EnemyMultiShooter6", 4},
    {"SoldierActive18 3",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 2},
    {"SoldierActive19 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 4},
    {"SoldierActive19 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter6", 4},
    {"SoldierActive20 1",  WakesOn::Everyone,    "EnemyMultiShooter6", 6},
    {"SoldierActive20 2",  WakesOn::Everyone,    "EnemyMultiShooter6", 4},
    {"SoldierActive21 1",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive21 2",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive22 1",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive22 2",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive23 1",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive23 2",  WakesOn::Everyone,    "EnemyMultiShooter7", 6},
    {"SoldierActive24 1",  WakesOn::Everyone,    "EnemyMultiShooter7", 4},
    {"SoldierActive24 2",  WakesOn::PlayerOnly,  "EnemyMultiShooter7", 6},
    {"SoldierActive24 3",  WakesOn::Everyone,    "EnemyMultiShooter7", 2},
    {"SoldierActive25 1",  WakesOn::Everyone,    "EnemyMultiShooter8", 8},
    {"SoldierActive26",    WakesOn::Everyone,    "EnemyMultiShooter8", 8},
    {"SoldierActive27",    WakesOn::Everyone,    "EnemyMultiShooter8", 8},
    {"SoldierActive28",    WakesOn::Everyone,    "EnemyMultiShooter8", 8},
    {"SoldierActive29",    WakesOn::Everyone,    "EnemyMultiShooter8", 8},
    {"SoldierActive30",    WakesOn::Everyone,    "EnemyMultiShooter8", 8},
}};
// clang-format on

// The row of the zone named `name`, or nullptr for a name the table does not have.
const ZoneRow* zoneRow(std::string_view name);

class SoldierActive : public Component {
 public:
  Array<Ref<GameObject>> barrel;  // each carries a shooter of the row's class
  Array<Ref<GameObject>> enemy;   // each carries a LookAt
  Ref<GameObject> hide;

  void onTriggerEnter(Collider& other) override;

  static void describe(TypeBuilder<SoldierActive>& t) {
    t.field("barrel", &SoldierActive::barrel).field("enemy", &SoldierActive::enemy).field("hide", &SoldierActive::hide);
  }
};

}  // namespace bs
