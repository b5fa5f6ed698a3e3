#pragma once
// The tags the game's components test. Tags are content: the game compares them, exactly and case-sensitively, and
// never sets one at run time.
//
// | tag            | carried by                        | tested by                                    |
// |----------------|-----------------------------------|----------------------------------------------|
// | "Player"       | the player's first-person body     | encounter zones, goal zones, the door zone   |
// | "Bullet"..     | the player's projectiles           | enemy shooters (damage), encounter zones,    |
// |   "Bullet5"    |                                    | BasicBullet ("Bullet" only)                  |
// | "enebullet"    | the enemy projectile               | PlayerHealth, on a physical collision        |
// | "enemy"        | enemy soldiers' bodies             | Bullet5 (a diagnostic line)                  |
// | "SceneChanger" | objects that lead to another scene | SceneMaster                                  |
#include <array>
#include <string_view>

namespace bs::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kBullet = "Bullet";
inline constexpr std::string_view kBullet2 = "Bullet2";
inline constexpr std::string_view kBullet3 = "Bullet3";
inline constexpr std::string_view kBullet4 = "Bullet4";
inline constexpr std::string_view kBullet5 = "Bullet5";
inline constexpr std::string_view kEnebullet = "enebullet";
inline constexpr std::string_view kEnemy = "enemy";
inline constexpr std::string_view kSceneChanger = "SceneChanger";

// The player's five projectile kinds.
inline constexpr std::array<std::string_view, 5> kProjectiles{kBullet, kBullet2, kBullet3, kBullet4, kBullet5};

inline constexpr bool isPlayerProjectile(std::string_view tag) {
  for (std::string_view t : kProjectiles)
    if (t == tag) return true;
  return false;
}

}  // namespace bs::tags
