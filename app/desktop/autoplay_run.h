#pragma once
// `beamstrike --autoplay`: the bot plays the game from the running scene (the splash), headless as fast as the
// frames go, or in the window in real time, and prints one line per mission, a summary and a table of every mission's figures.
#include <cstdint>
#include <optional>
#include <string>

namespace bs {
class Engine;
namespace autoplay {

struct RunOptions {
  bool headless = false;
  float dt = 1.0f / 60.0f;  // the frame time headless
  bool fullscreen = false;
  int rounds = 1;     // the thirty missions this many times in a row
  bool soak = false;  // pausing, dying and continuing on the way
  const char* bot = "perfect";  // the bot's style (MissionPilot::style)
  bool carryOn = false;  // a mission lost for good is unlocked past and the run goes on, to measure every one
  std::optional<uint64_t> seed;  // `--seed`: the bot's aim errors follow it too
  std::optional<bool> aimAssist;  // `--aim-assist on|off`: the bot's look goes the way of a finger's drag, assisted or not
  bool fireOnTarget = false;      // `--fire-on-target`: with it, the assist's fire-on-target too
  std::string report;  // `--report FILE`: each mission's outcome as JSON (app/autoplay/report.h)
};

// Returns the exit status: 0 when every mission was won.
int run(Engine& engine, const RunOptions& options);

}  // namespace autoplay
}  // namespace bs
