#pragma once
// A mission's three stars: one for the seconds left on the countdown, one for the health left and one for the
// accuracy, each earned by a won run that reaches the mission's threshold (content/stars.json). A star once earned
// stays: the store keeps the best of every run, one bit a star, under the mission's "stars" key.
//
// content/stars.json, one row a mission, all thirty:
//   {"missions": [{"mission": 1, "time": 30, "health": 60, "accuracy": 40}, ...]}
// "time" is whole seconds left, "health" the health left and "accuracy" whole per cent of the shots that hit, each
// counted as the completion screen shows them; a run at or above a threshold earns its star.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "missions/finish.h"
#include "missions/mission_tally.h"
#include "platform/store/store.h"

namespace bs {

// A set of stars, one bit each (StarKind::bit).
using StarSet = uint8_t;

struct StarThreshold {
  int mission = 0;
  int32_t time = 0;      // whole seconds left
  int32_t health = 0;    // health left
  int32_t accuracy = 0;  // whole per cent of the shots that hit
};

// The three stars, in the order the screens show them.
struct StarKind {
  std::string_view name;  // as the thresholds file and the screens name it
  StarSet bit;
  int32_t StarThreshold::*threshold;
  std::optional<int32_t> (*figure)(const MissionTally&);  // the run's figure, as the completion screen shows it
  std::string_view unit;  // after the figure on the screens: " S", "", " %"
  int32_t most;           // the highest threshold it may ask: the longest countdown, full health, every shot
};
extern const std::array<StarKind, 3> kStarKinds;
inline constexpr StarSet kAllStars = 0b111;

using StarThresholds = std::array<StarThreshold, kMissionCount>;

// The stars the won run `tally` earns against `row`. A figure the mission did not have (no countdown, no shot
// fired) earns nothing.
StarSet starsEarned(const StarThreshold& row, const MissionTally& tally);
// The stars mission `mission` keeps in `store`; a key holding anything but a set of the three bits keeps none.
StarSet starsKept(const Store& store, int mission);
// Adds `earned` to what the mission keeps: a star is never taken away.
void keepStars(Store& store, int mission, StarSet earned);
int starCount(StarSet stars);

// Reads the thresholds file at `path` (shown as `shownAs`); anything missing, misspelt, out of range or given
// twice throws a ContentError naming the file, the line and the place in it.
StarThresholds readStarThresholds(const std::string& path, const std::string& shownAs);
// The thresholds of the installed content, read at the first need and again whenever the file has changed, or
// nothing when it does not read (said once in the log, with the file and place): then no star is earned, and
// every star kept stays as it was. Content without the file has missions without stars.
const StarThresholds* starThresholds();

// The goal's step: judges the run just won (MissionTally::won) against the thresholds, keeps what it earns and
// tells the tally.
void judgeStars(Store& store);

}  // namespace bs
