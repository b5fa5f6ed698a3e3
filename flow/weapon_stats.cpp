#include "flow/weapon_stats.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/enemy_shooter.h"
#include "combat/weapons.h"
#include "platform/scene/error.h"

namespace bs {

namespace {
// A slot outside the table ends the page's start-up, as a missing reference does.
const WeaponRow& rowOf(int slot) {
  if (slot < 0 || slot >= kWeaponCount)
    throwMissing("weapon " + std::to_string(slot) + " outside a table of " + std::to_string(kWeaponCount));
  return kWeapons[static_cast<std::size_t>(slot)];
}
}  // namespace

int WeaponStats::heldRate(int slot) {
  return static_cast<int>(std::lround(1.0f / rowOf(slot).cadence));
}

std::string WeaponStats::line(int slot) {
  const WeaponRow& w = rowOf(slot);
  std::string note = fmt::format(fmt::runtime(w.note), fmt::arg("rate", heldRate(slot)));
  if (w.damage <= 0) return "Does no harm - " + note;
  int32_t hits = (EnemyMultiShooter::kHitPoints + w.damage - 1) / w.damage;
  return fmt::format("{} {} to down a soldier - {}", hits, hits == 1 ? "hit" : "hits", note);
}

// The line first: a page without its name label still says what the weapon does.
void WeaponStats::start() {
  get<Text>()->text = line(slot);
  name->text = std::string(rowOf(slot).label);
}

}  // namespace bs
