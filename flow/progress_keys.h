#pragma once
// The names of everything the game remembers between runs. Each is a key of the settings store holding a 32-bit
// integer; a key never written reads 0. The spelling (capital L of "Levelnumber", the rest lower case) is what
// players' stores already hold, so it never changes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/weapons.h"

namespace bs::keys {

// Index of the chosen mission's group in the gameplay scene's mission array (0-based), set by the mission buttons.
inline constexpr char kLevelNumber[] = "Levelnumber";
// Index of the chosen weapon in the gameplay scene's weapon array (0-based), set when a weapon is confirmed.
inline constexpr char kGunNumber[] = "gunnumber";
// Index of the chosen fire-control set in the gameplay scene's control array (0-based), set with the weapon.
inline constexpr char kBtn[] = "btn";
// Score of the most recently completed mission.
inline constexpr char kTotalScore[] = "totalscore";
// The banked cash, spent on weapons in the garage.
inline constexpr char kGrandTotal[] = "grandtotal";
// How many times the level-selection screen has been opened.
inline constexpr char kRateUs[] = "rateus";
// How many times the player's health has reached zero, over the life of the installation.
inline constexpr char kCont[] = "cont";

// Missions 2 to 30 have unlock keys; mission 1 is always playable.
inline constexpr int kFirstLockedLevel = 2;
inline constexpr int kLastLevel = 30;
// Weapon slots 1 and up are bought, one a row of the weapon table; slot 0 is owned from the start.
inline constexpr int kFirstBoughtGun = 1;
inline constexpr int kLastGun = kWeaponCount - 1;

// Unlock flag of mission n (2 to 30): "lev" and the decimal digits of n; unlocked when it holds n.
inline std::string levelKey(int n) { return "lev" + std::to_string(n); }
// Ownership flag of weapon slot k (1 and up): "gun" and the digit k; bought when it holds k.
inline std::string gunKey(int k) { return "gun" + std::to_string(k); }
// The stars mission n (1 to 30) has earned, best of every run: "stars" and the decimal digits of n, one bit a star
// (missions/stars.h); absent or any value outside the three bits means none.
inline std::string starsKey(int n) { return "stars" + std::to_string(n); }

// The gameplay scenes and the missions their groups hold, in "Levelnumber" order: GamePlay holds missions 1 to 7
// and then 21 to 30, GamePlay2 missions 8 to 20.
struct MissionScene {
  std::string_view scene;
  std::string_view launch;  // the level-selection handler that starts its missions
  int32_t groups;           // how many missions follow on in order from `first`
  int first;
  int thenFirst;            // the mission the groups after those go on with (0: none)
  std::string_view loads;   // the level-selection screen's delayed call that loads it
};
inline constexpr MissionScene kMissionScenes[] = {
    {"GamePlay", "level_start", 7, 1, 21, "game1"},
    {"GamePlay2", "level_start2", 13, 8, 0, "game2"},
};

// The mission (1 to 30) that `levelNumber` picks in gameplay scene `scene`, or 0 when it picks none there.
inline int missionOf(std::string_view scene, int32_t levelNumber) {
  for (const MissionScene& m : kMissionScenes) {
    if (m.scene != scene || levelNumber < 0) continue;
    if (levelNumber < m.groups) return m.first + levelNumber;
    int later = m.thenFirst + (levelNumber - m.groups);
    return m.thenFirst > 0 && later <= kLastLevel ? later : 0;
  }
  return 0;
}

// Every key the game uses, in the order the driver's `keys` lists them (the store cannot list what it holds).
// A replay names each key it holds by its place in this list, so a key the game adds goes at the end: one put
// in the middle would move every key after it, and the runs already recorded would start from other progress.
inline std::vector<std::string> all() {
  std::vector<std::string> names{kLevelNumber, kGunNumber, kBtn};
  for (int n = kFirstLockedLevel; n <= kLastLevel; ++n) names.push_back(levelKey(n));
  names.insert(names.end(), {kTotalScore, kGrandTotal});
  // "gun1" .. "gun4" keep the places recorded runs have them in; a weapon added to the table later has its key
  // at the end, after the stars.
  constexpr int kRecordedLastGun = 4;
  for (int k = kFirstBoughtGun; k <= std::min(kLastGun, kRecordedLastGun); ++k) names.push_back(gunKey(k));
  names.insert(names.end(), {kRateUs, kCont});
  // The stars came after the keys above; a weapon added to the table after them has its key after them.
  for (int n = 1; n <= kLastLevel; ++n) names.push_back(starsKey(n));
  for (int k = kRecordedLastGun + 1; k <= kLastGun; ++k) names.push_back(gunKey(k));
  return names;
}

}  // namespace bs::keys
