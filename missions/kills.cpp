/*
 * Raises score and kills together, and clears both on scene start, when it also has the mission
 * tally take its baselines.
 */
#include "missions/kills.h"

#include "flow/progress.h"
#include "missions/mission_tally.h"

namespace bs {

void kills::countKill() {
  score = saturatingAdd(score, kPointsPerKill);
  killcount = saturatingAdd(killcount, 1);
}

void kills::start() {
  score = 0;
  killcount = 0;
  MissionTally::begin();
}

void kills::reset() {
  score = 0;
  killcount = 0;
  MissionTally::reset();
}

}  // namespace bs
