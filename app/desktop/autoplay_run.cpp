/*
 * Plays the bot on the given engine, prints its results and turns them into an exit status. The
 * options are copied into the bot before it starts; after that, frames come either from the window
 * or from the plain loop here, which also takes over when the window cannot run. The printed table
 * and the report file are both made from the bot's results once play has stopped.
 */
#include "app/desktop/autoplay_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/report.h"
#include "app/desktop/window.h"

namespace bs::autoplay {

namespace {
bool writeReport(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // The flush brings out a write error that would otherwise show only when the stream closes; a
  // failed open gives false here too.
  return static_cast<bool>(out.flush());
}
}  // namespace

int run(Engine& engine, const RunOptions& options) {
  auto began = std::chrono::steady_clock::now();
  Autoplay::Options botOptions;
  botOptions.quitWhenDone = !options.headless;  // the window closes when the bot is done
  botOptions.rounds = options.rounds;
  botOptions.soak = options.soak;
  botOptions.carryOn = options.carryOn;
  if (auto style = MissionPilot::style(options.bot)) botOptions.pilot = *style;
  // Xors the high half into the low one, so seeds differing only above bit 31 still give different
  // hand seeds: 0x100000002 becomes 3.
  if (options.seed) botOptions.pilot.handSeed = static_cast<uint32_t>(*options.seed ^ (*options.seed >> 32));
  // Three states: unset leaves the engine's controls alone, while both on and off turn on
  // touchLook.
  if (options.aimAssist) {
    botOptions.pilot.touchLook = true;
    engine.controls().aimAssist = *options.aimAssist;
    engine.controls().fireOnTarget = options.fireOnTarget;
  }
  Autoplay bot(engine, botOptions);
  bot.start();
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  bool windowed = false;
  if (!options.headless && display) {
    WindowOptions window;
    window.fullscreen = options.fullscreen;
    // The bot takes its turn inside the window's frames, until it is done or the window is closed.
    windowed = runWindowed(engine, window) == 0;
    if (!windowed) std::fprintf(stderr, "beamstrike: no window; the bot plays on headless\n");
  }
  if (!windowed)
    while (!bot.finished() && !engine.quitRequested()) engine.frame(options.dt);
  if (!bot.finished()) std::printf("%s (stopped before the end)\n", bot.summary().c_str());
  std::fputs(reportTable(bot.results()).c_str(), stdout);
  // A report that cannot be written gives status 1 even when every mission was won.
  if (!options.report.empty() && !writeReport(options.report, reportJson(bot.results(), options.bot))) {
    std::fprintf(stderr, "beamstrike: cannot write the report %s\n", options.report.c_str());
    return 1;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("autoplay: %.2f s of wall time\n", wall);
  return bot.allWon() ? 0 : 1;
}

}  // namespace bs::autoplay
