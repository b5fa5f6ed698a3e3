/*
 * Writes the won mission's figures once, at start: the score from the store, the rest from the
 * shared tally `MissionTally::won`. Both must be final by then, since nothing here refreshes the
 * texts later.
 */
#include "flow/mission_report.h"

#include <fmt/format.h>

#include <algorithm>

#include "flow/personal_best.h"
#include "flow/progress_keys.h"
#include "platform/store/store.h"

namespace bs {

namespace {
constexpr char kNone[] = "-";
}  // namespace

std::string MissionReport::accuracyLabel(const MissionTally& tally) {
  // An empty optional gives the dash, while a real share of 0 still reads "0 %".
  std::optional<int32_t> percent = tally.accuracy();
  return percent ? fmt::format("{} %", *percent) : kNone;
}

std::string MissionReport::timeLeftLabel(const MissionTally& tally) {
  return tally.timeLeft ? secondsLeftLine(*tally.timeLeft) : kNone;
}

std::string MissionReport::healthLabel(const MissionTally& tally) {
  // A final health of -15 shows as 0; only a missing one shows the dash.
  return tally.health ? std::to_string(std::max(*tally.health, 0)) : kNone;
}

void MissionReport::start() {
  const MissionTally& won = MissionTally::won;
  // The score the goal kept: the completion bonus goes to the cash, not to the score.
  score->text = std::to_string(store().readInt(keys::kTotalScore));
  kills->text = std::to_string(won.kills);
  accuracy->text = accuracyLabel(won);
  timeLeft->text = timeLeftLabel(won);
  health->text = healthLabel(won);
}

}  // namespace bs
