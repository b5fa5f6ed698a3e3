#pragma once
// The player's weapons, one row each, in slot order: slot k is element k of the gameplay scenes' weapon and
// fire-control arrays ("gunnumber", "btn"), page k of the garage and, from slot 1 on, the ownership key "gun<k>".
// Everything the game says or does per weapon is read from here: the damage a soldier takes from its projectile's
// tag, how often a held fire button shoots, its price and garage page, the handler names its buttons call and the
// bot's choice in the shop. A weapon is a row here and its template in content/templates.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bs {

struct WeaponRow {
  std::string_view label;           // the garage page's name
  std::string_view tag;             // its projectiles' tag, which decides their damage
  int32_t damage;                   // hit points a soldier loses to one of its projectiles
  float cadence;                    // seconds between two shots while its fire button is held
  int32_t price;                    // cash to buy it; 0 for the weapon owned from the start
  std::string_view weaponTemplate;  // the weapon the player carries in a mission
  std::string_view note;            // what its garage page says of it besides the hits
  int botPreference;                // the bot buys the most preferred weapon it can afford
  // The names its buttons reach it by, as content and the driver write them.
  const char* fire;                 // the `Shooting` handler of its fire button
  const char* select;               // the garage's field of its select button (none for the free weapon)
  const char* purchase;             // the garage's handler that buys it (none for the free weapon)
};

inline constexpr auto kWeapons = std::to_array<WeaponRow>({
    {"PISTOL", "Bullet", 20, 0.35f, 0, "weapon_pistol", "steady and sure", 0, "Fire", nullptr, nullptr},
    {"RIFLE", "Bullet2", 25, 0.1f, 5000, "weapon_rifle", "fast bursts of {rate} a second", 1, "fire2", "select2", "purchase1"},
    {"SHOTGUN", "Bullet3", 50, 0.7f, 8000, "weapon_shotgun", "close range", 2, "fire3", "select3", "purchase2"},
    {"SNIPER", "Bullet4", 50, 0.9f, 10000, "weapon_sniper", "far reach", 3, "fire4", "select4", "purchase3"},
    {"BEAM SMG", "Bullet5", 100, 0.25f, 13000, "weapon_beam_smg", "beam shots and the ultra beam", 4, "fire5", "select5",
     "purchase4"},
});
inline constexpr int kWeaponCount = static_cast<int>(kWeapons.size());

// The hit points one projectile of tag `tag` costs a soldier, or nothing for a tag no weapon fires.
constexpr std::optional<int32_t> damageOf(std::string_view tag) {
  for (const WeaponRow& w : kWeapons)
    if (w.tag == tag) return w.damage;
  return std::nullopt;
}

// Whether `tag` is one of the player's projectiles: the tags that wake a zone and cost a soldier hit points.
constexpr bool isPlayerProjectile(std::string_view tag) { return damageOf(tag).has_value(); }

// The weapon whose fire button calls `handler`, or null.
constexpr const WeaponRow* weaponFiredBy(std::string_view handler) {
  for (const WeaponRow& w : kWeapons)
    if (w.fire == handler) return &w;
  return nullptr;
}

}  // namespace bs
