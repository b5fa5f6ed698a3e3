/*
 * Raises score and killcount together for a kill, or clears them both.
 */
#include "missions/kills.h"

#include "flow/progress.h"

namespace bs {

void kills::countKill() {
  score = saturatingAdd(score, kPointsPerKill);
  killcount = saturatingAdd(killcount, 1);
}

void kills::reset() {
  score = 0;
  killcount = 0;
}

}  // namespace bs
