/*
 * Turns a projectile's damage into the hit count a garage page shows.
 */
#include "flow/weapon_stats.h"

#include <fmt/format.h>

#include "combat/enemy_shooter.h"

namespace bs {

std::string WeaponStats::line(const std::string& bullet, const std::string& note) {
  std::optional<int32_t> damage = damageOf(bullet);
  if (!damage || *damage <= 0) return "Does no harm - " + note;
  // Rounds up: 100 hit points at 30 damage would give (100 + 29) / 30 = 4.
  int32_t hits = (EnemyMultiShooter::kHitPoints + *damage - 1) / *damage;
  return fmt::format("{} {} to down a soldier - {}", hits, hits == 1 ? "hit" : "hits", note);
}

}  // namespace bs
