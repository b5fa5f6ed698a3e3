/*
 * Binds content names to the combat component classes and publishes two health readings, which go
 * through PlayerHealth::PH at the moment they are read.
 */
#include "combat/register_combat_types.h"

#include <string>

#include "combat/dualgun.h"
#include "combat/enemy_shooter.h"
#include "combat/multi_shooter.h"
#include "combat/player_health.h"
#include "combat/projectiles.h"
#include "combat/shooting.h"
#include "platform/content/statics.h"
#include "platform/scene/type_registry.h"

namespace bs {

// The enemy shooter factories capture their kShooters row by reference, so that table must outlive
// them.
void registerCombatTypes(TypeRegistry& types) {
  // The player's weapons and what their projectiles carry.
  types.add<Shooting>("Shooting");
  types.add<UltraShooting>("UltraShooting");
  types.add<MultiShooter>("MultiShooter");
  types.add<dualgun>("dualgun");
  types.add<BasicBullet>("BasicBullet");
  types.add<Bullet5>("Bullet5");

  types.add<PlayerHealth>("PlayerHealth");
  registerStatic("PlayerHealth.PH", [] { return int64_t{PlayerHealth::PH.alive()}; });
  // Gives 0 both without a player and at exactly 0 health; "PlayerHealth.PH" tells the two apart.
  registerStatic("PlayerHealth.PH.Playerhealth", [] {
    PlayerHealth* ph = PlayerHealth::PH.get();
    return int64_t{ph ? ph->Playerhealth : 0};
  });

  // The shooter family: one class, one row each.
  for (const ShooterRow& row : kShooters)
    types.add<EnemyMultiShooter>(std::string(row.name), [&row] { return std::make_unique<EnemyMultiShooter>(row); });
}

}  // namespace bs
