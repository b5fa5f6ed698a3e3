#pragma once
// What the completion screen tells of the mission just won besides its score: the kills, how many of the player's
// shots hit, the seconds left on the countdown and the health left. The mission's start takes the shot counts as
// they stand, the countdown hands on its seconds every frame, and the goal takes the whole tally as the player walks
// in; it outlives the change to the completion screen.
#include <cstdint>
#include <optional>

namespace bs {

struct MissionTally {
  int32_t kills = 0;
  int32_t shots = 0;  // the player's shots in the mission
  int32_t hits = 0;   // those that cost a standing soldier hit points
  std::optional<float> timeLeft;  // none in a mission without a countdown
  std::optional<int32_t> health;  // none without the player's health
  int mission = 0;                // the mission won (1 to 30)
  uint8_t stars = 0;              // the stars the run earned (missions/stars.h)

  // Whole per cent of the shots that hit, rounded down; none when no shot was fired.
  std::optional<int32_t> accuracy() const;

  // The mission won last.
  static MissionTally won;

  // A mission starts: the shots and hits before it are not its own.
  static void begin();
  // The countdown's seconds, every frame.
  static void countdown(float secondsLeft) { timeLeft_ = secondsLeft; }
  // The player reached the goal of `mission`.
  static void win(int mission);
  // Back to a fresh process (tests).
  static void reset();

 private:
  inline static int32_t shotsBefore_ = 0, hitsBefore_ = 0;
  inline static std::optional<float> timeLeft_;
};

inline MissionTally MissionTally::won;

}  // namespace bs
