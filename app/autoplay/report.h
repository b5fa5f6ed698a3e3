#pragma once
// The bot's account of each mission it played, as a table for a reader and as JSON for a program (the star
// thresholds are made from it: tools/star_thresholds.py):
//   mission  won  tries  left  health  shots  hits  accuracy  stars
//         7  yes      1  29 S      88     40    31      77 %  time health
// "left" and "health" are the countdown's whole seconds and the health the completion screen showed; "-" where the
// mission had none, or was lost.
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"

namespace bs::autoplay {

std::string reportTable(const std::vector<MissionResult>& results);
// {"bot": STYLE, "missions": [{"mission": 7, "won": true, "tries": 1, "score": 600, "seconds": 41.3,
//   "timeLeft": 29, "health": 88, "shots": 40, "hits": 31, "accuracy": 77, "stars": ["time", "health"]}, ...]}
// A figure the mission did not have is null.
std::string reportJson(const std::vector<MissionResult>& results, std::string_view bot);

}  // namespace bs::autoplay
