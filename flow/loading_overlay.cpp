/*
 * Fills the overlay's texts at start and keeps them in step with the launcher. Each frame the
 * mission being launched is worked out afresh and compared with the one last written, and the
 * words are rewritten only when they differ. That mission comes from the launcher's pending loader
 * call plus the stored level number, so both must be set for the right words to show.
 */
#include "flow/loading_overlay.h"

#include <fmt/format.h>

#include "flow/level.h"
#include "flow/progress_keys.h"
#include "platform/store/store.h"

namespace bs {

void LoadingOverlay::start() {
  // The count is static, so it carries on across overlays: with 5 tips the sixth overlay shows the
  // first again. An empty list is tested first because the remainder by 0 is undefined.
  tip->text = tips.size() > 0 ? "TIP: " + tips[shown_ % tips.size()] : "";
  ++shown_;
  say();
}

// A launch is pending from the press that showed the overlay; the words follow it should it come later.
void LoadingOverlay::update() {
  if (launchedMission() != said_) say();
}

void LoadingOverlay::say() {
  int mission = launchedMission();
  said_ = mission;
  heading->text = mission > 0 ? missionHeading(mission) : screen;
  place->text = mission > 0 ? missionPlace(mission) : about;
  goal->text = mission > 0 ? missionGoal(mission) : "";
}

int LoadingOverlay::launchedMission() const {
  if (!missions) return 0;
  for (const keys::MissionScene& m : keys::kMissionScenes)
    if (launcher->isInvoking(m.loads)) return keys::missionOf(m.scene, store().readInt(keys::kLevelNumber));
  return 0;
}

std::string LoadingOverlay::missionHeading(int mission) const { return fmt::format("MISSION {}", mission); }

// Missions count from 1 and places from 0: with 6 missions per place, mission 6 gives 5 / 6 = 0
// and mission 7 gives 6 / 6 = 1.
std::string LoadingOverlay::missionPlace(int mission) const { return places[(mission - 1) / missionsPerPlace]; }

std::string LoadingOverlay::missionGoal(int mission) const {
  int32_t n = squads[mission - 1];
  std::string squadWords = fmt::format("DOWN {} {}", n == 1 ? "THE" : std::to_string(n), n == 1 ? "SQUAD" : "SQUADS");
  bool door = false;
  for (int32_t d : codedDoors) door = door || d == mission;
  return "GOAL: " + squadWords + (door ? ", CRACK THE CODED DOOR" : "") + ", THEN REACH THE WAY OUT";
}

}  // namespace bs
