#pragma once
// The bot wins mission 1 through the real screens from the splash screen, as a player would, each frame as long as
// `frameTime` says; then one more frame, the completion screen's second, by which the run's end is known.
#include <functional>
#include <string_view>

#include "app/autoplay/autoplay.h"
#include "platform/engine.h"

namespace bs::test {

inline bool botWinsMissionOne(Engine& engine, const std::function<float()>& frameTime) {
  if (!engine.loadNow("Splash")) return false;
  autoplay::Autoplay::Options options;
  options.lastMission = 1;
  options.print = [](std::string_view) {};
  autoplay::Autoplay bot(engine, options);
  bot.start();
  for (int frame = 0; !bot.finished() && frame < 100000; ++frame) engine.frame(frameTime());
  if (!bot.allWon()) return false;
  engine.frame(frameTime());
  return true;
}

}  // namespace bs::test
