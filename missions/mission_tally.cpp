/*
 * Turns the running shot and hit counters into one mission's figures by subtracting the values
 * noted at its start.
 */
#include "missions/mission_tally.h"

#include "combat/feedback.h"
#include "combat/player_health.h"
#include "missions/kills.h"

namespace bs {

std::optional<int32_t> MissionTally::accuracy() const {
  if (shots <= 0) return std::nullopt;
  // Widened so that hits * 100 cannot overflow; 2 hits in 3 shots give 66.
  return static_cast<int32_t>(static_cast<int64_t>(hits) * 100 / shots);
}

void MissionTally::begin() {
  shotsBefore_ = Feedback::shots;
  hitsBefore_ = Feedback::hits;
  timeLeft_.reset();
}

void MissionTally::win(int mission) {
  // Clears the previous win's health and stars, which nothing below is sure to overwrite.
  won = MissionTally{};
  won.mission = mission;
  won.kills = kills::killcount;
  won.shots = Feedback::shots - shotsBefore_;
  won.hits = Feedback::hits - hitsBefore_;
  won.timeLeft = timeLeft_;
  // A scene without the player's health (a test's bare goal) has none to tell.
  if (const PlayerHealth* health = PlayerHealth::PH.get()) won.health = health->Playerhealth;
}

void MissionTally::reset() {
  won = MissionTally{};
  shotsBefore_ = hitsBefore_ = 0;
  timeLeft_.reset();
}

}  // namespace bs
