#pragma once
// A short buzz when the player is hit and a longer, double one on a kill, told after each frame from what the game
// itself keeps (the player's health, the kill count), so no rule of the game knows of it. The phone build asks the
// browser's navigator.vibrate for it; the desktop rumbles the pads plugged in. The controls' haptics switch turns
// both off.
#include <cstdint>
#include <optional>

namespace bs {

class Engine;

enum class Buzz { Hit, Kill };

// How each buzz feels: the first pulse, and for a double buzz the pause and the second pulse (milliseconds); the
// pad's motors at their strength (0 to 1), low and high.
struct BuzzFeel {
  int onMs, offMs, againMs;
  float low, high;
};
inline constexpr BuzzFeel kBuzzFeel[] = {
    {40, 0, 0, 0.3f, 0.7f},     // Hit: one short tap
    {90, 60, 140, 0.9f, 0.5f},  // Kill: a longer thud and another after it
};
inline const BuzzFeel& feelOf(Buzz b) { return kBuzzFeel[static_cast<int>(b)]; }

class HapticsWatch {
 public:
  // After a frame: the buzz this frame earned, if any (a kill wins over a hit in the same frame); none when the
  // controls turn haptics off, outside a mission and while a replay is watched.
  std::optional<Buzz> after(const Engine& engine, bool watchingReplay);

 private:
  int32_t health_ = -1;  // as the last frame left it; -1: no player
  int32_t kills_ = 0;
};

}  // namespace bs
