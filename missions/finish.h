#pragma once
// Mission goals: a trigger volume per mission ("Finish1" to "Finish30"). The player's body walking in unlocks the
// next mission, keeps the mission score for the completion screen and loads it.
#include <array>

#include "platform/physics/scene/colliders.h"

namespace bs {

struct GoalRow {
  int mission;
  int unlocks;  // the mission whose "lev" key the goal sets to its own number; 0 after the last mission
};

inline constexpr int kMissionCount = 30;

// Mission N unlocks mission N+1; the last one unlocks nothing.
inline constexpr std::array<GoalRow, kMissionCount> kGoals = [] {
  std::array<GoalRow, kMissionCount> rows{};
  for (int n = 1; n <= kMissionCount; ++n) rows[n - 1] = {n, n < kMissionCount ? n + 1 : 0};
  return rows;
}();

class Finish : public Component {
 public:
  explicit Finish(const GoalRow& row) : row_(&row) {}

  // Only the player's body counts; projectiles pass through.
  void onTriggerEnter(Collider& other) override;

  const GoalRow& row() const { return *row_; }

 private:
  const GoalRow* row_;
};

}  // namespace bs
