#include "missions/timescript.h"

#include <fmt/format.h>

#include <cmath>

#include "flow/result_screens.h"
#include "missions/mission_tally.h"
#include "platform/engine.h"

namespace bs {

std::string timescript::label(float secondsLeft) {
  float whole = std::nearbyint(secondsLeft);  // the default rounding mode sends halves to the even neighbour
  if (whole == 0.0f) whole = 0.0f;             // -0 shows as "0"
  return fmt::format("Time Left:{:.0f}", whole);
}

void timescript::update() {
  timeLeft -= time().deltaTime;
  MissionTally::countdown(timeLeft);
  text->text = label(timeLeft);
  // Below 0, not at 0: the label of the last frame is written first, and the load repeats every frame until the
  // scene changes. The continue offer may have muted the game, so the game-over scene gets its sound back.
  if (timeLeft < 0.0f) {
    engine().setMasterVolume(1.0f);
    GameOver::end(*this, RunEnd::TimeUp);
  }
}

}  // namespace bs
