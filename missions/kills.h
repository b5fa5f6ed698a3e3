#pragma once
// The running score and kill count of a mission. They are statics so that every enemy shooter can raise them and
// the goal can hand the score on to the completion screen; they live for the whole process.
#include <cstdint>

#include "platform/scene/game_object.h"

namespace bs {

class kills : public Component {
 public:
  inline static int32_t score = 0;      // cleared when a gameplay scene starts, +50 per kill
  inline static int32_t killcount = 0;  // cleared when a gameplay scene starts, +1 per kill

  // A kill: 50 points and one more on the count. Sums stop at the int32 limit instead of wrapping.
  static constexpr int32_t kPointsPerKill = 50;
  static void countKill();
  // Back to the state of a fresh process (tests).
  static void reset();

  // Each load of a gameplay scene is a new mission: its score and its kills start from 0 and only rise from there,
  // whichever squads wake on the way (a continue stays in the scene and keeps them).
  void start() override;
};

}  // namespace bs
