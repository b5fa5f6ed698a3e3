#pragma once
// The player's personal bests as the screens show them: each mission's best won run (its score and the time it had
// left) and whether the run that just ended set a new one, and a way to watch the best run again. The program keeps
// them (app/replay/session.h); headless and in tests there are none until one is installed.
#include <cstdint>
#include <optional>

namespace bs {

struct ShownBest {
  int64_t score = 0;
  float timeLeft = 0;  // seconds on the mission's countdown when it was won
};

struct EndedRun {
  int mission = 0;
  bool newBest = false;
};

class PersonalBests {
 public:
  virtual ~PersonalBests() = default;
  virtual std::optional<ShownBest> best(int mission) const = 0;
  // The mission run that ended last, once its end is known (the first frame of the screen after it).
  virtual std::optional<EndedRun> lastRun() const = 0;
  // Plays the best run of `mission` again after this frame, then comes back to the level-selection screen.
  virtual void watch(int mission) = 0;
};

// The installed bests, or nullptr.
PersonalBests* personalBests();
void setPersonalBests(PersonalBests* bests);

}  // namespace bs
