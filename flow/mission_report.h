#pragma once
// The completion screen's account of the mission just won, beside the cash it banks: the score (the same number
// the mission list's BEST line shows), the kills, the share of shots that hit, the seconds left and the health left.
// A figure the mission did not have (no shot fired, no countdown) shows "-".
#include <string>

#include "missions/mission_tally.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class MissionReport : public Component {
 public:
  Ref<Text> score;
  Ref<Text> kills;
  Ref<Text> accuracy;
  Ref<Text> timeLeft;
  Ref<Text> health;

  void start() override;

  // "67 %" of the shots hit.
  static std::string accuracyLabel(const MissionTally& tally);
  // "29 S" left, as the BEST lines count them.
  static std::string timeLeftLabel(const MissionTally& tally);
  // Never below 0: health under 0 is no health.
  static std::string healthLabel(const MissionTally& tally);

  static void describe(TypeBuilder<MissionReport>& t) {
    t.field("score", &MissionReport::score)
        .field("kills", &MissionReport::kills)
        .field("accuracy", &MissionReport::accuracy)
        .field("timeLeft", &MissionReport::timeLeft)
        .field("health", &MissionReport::health);
  }
};

}  // namespace bs
