#pragma once
// The tags the game's components test. Tags are content: the game compares them, exactly and case-sensitively, and
// never sets one at run time.
//
// | tag            | carried by                        | tested by                                    |
// |----------------|-----------------------------------|----------------------------------------------|
// | "Player"       | the player's first-person body     | encounter zones, goal zones, the door zone   |
// | "Bullet"..     | the player's projectiles, one tag  | enemy shooters (damage), encounter zones,    |
// |   "Bullet5"    | a weapon (combat/weapons.h)        | BasicBullet ("Bullet" only)                  |
// | "enebullet"    | the enemy projectile               | PlayerHealth, on a physical collision        |
// | "enemy"        | enemy soldiers' bodies             | Bullet5 (a diagnostic line)                  |
// | "SceneChanger" | objects that lead to another scene | SceneMaster                                  |
#include <string_view>

namespace bs::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kBullet = "Bullet";
inline constexpr std::string_view kEnebullet = "enebullet";
inline constexpr std::string_view kEnemy = "enemy";
inline constexpr std::string_view kSceneChanger = "SceneChanger";

}  // namespace bs::tags
