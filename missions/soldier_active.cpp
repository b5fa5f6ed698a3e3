#include "missions/soldier_active.h"

#include "combat/tags.h"
#include "combat/weapons.h"
#include "effects/animators.h"

namespace bs {

namespace {

// The shooter of family member `name` on `object`: family members share one class, so the content name tells
// them apart.
Component& shooterOn(const GameObject& object, std::string_view name) {
  for (const auto& c : object.components())
    if (c->typeName() == name) return *c;
  throwMissing("a " + std::string(name) + " component on " + object.path());
}

}  // namespace

bool wakes(WakesOn set, std::string_view tag) {
  const bool player = tag == tags::kPlayer;
  const bool projectile = isPlayerProjectile(tag);
  switch (set) {
    case WakesOn::Everyone: return player || projectile;
    case WakesOn::PlayerOnly: return player;
    case WakesOn::Projectiles: return projectile;
  }
  return false;
}

const ZoneRow* zoneRow(std::string_view name) {
  for (const ZoneRow& row : kZones)
    if (row.name == name) return &row;
  return nullptr;
}

void SoldierActive::onTriggerEnter(Collider& other) {
  const ZoneRow* row = zoneRow(gameObject().name());
  if (!row || !wakes(row->wakesOn, other.gameObject().tag())) return;
  hide->setActive(false);
  // A soldier whose body was removed after its death has nothing left to wake; the rest of the squad still wakes.
  for (int32_t i = 0; i < row->n; ++i)
    if (!barrel[i].gone()) shooterOn(*barrel[i], row->shooter).setEnabled(true);
  for (int32_t i = 0; i < row->n; ++i)
    if (!enemy[i].gone()) enemy[i]->get<LookAt>()->setEnabled(true);
  log("Active");
}

}  // namespace bs
