#include "app/desktop/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/autoplay_run.h"
#include "app/desktop/system_browser.h"
#include "app/desktop/content_dir.h"
#include "app/driver/driver.h"
#include "app/desktop/line_source.h"
#include "app/game_version.h"
#include "app/replay/replay_files.h"
#include "app/replay/session.h"
#include "app/settings/controls.h"
#include "app/settings/controls_keeper.h"
#include "app/desktop/sqlite_store.h"
#include "app/type_list.h"
#include "missions/stars.h"
#include "app/desktop/window.h"
#include "app/desktop/window_measure.h"
#include "platform/content/content.h"
#include "platform/content/document.h"
#include "platform/ads/local_ads.h"
#include "platform/browser/browser.h"
#include "platform/math/random.h"
#include "platform/store/memory_store.h"

namespace bs {

namespace {

struct Options {
  bool headless = false;
  float dt = 1.0f / 60.0f;
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string store;
  std::string controls;
  std::string content;
  bool strict = false;
  std::string script;
  bool check = false;
  bool fullscreen = false;
  bool autoplay = false;
  int soakRounds = 0;
  std::string bot = "perfect";
  bool carryOn = false;
  std::string aimAssist;  // "", "on" or "off"
  bool fireOnTarget = false;
  std::string report;
  std::string ads = "none";
  std::string record;
  std::string replay;
  bool verbose = false;
  int measureWindow = 0;
  bool noMultisample = false;
  bool multisample = false;
};

WindowOptions::Multisample multisampleOf(const Options& o) {
  if (o.noMultisample) return WindowOptions::Multisample::Never;
  return o.multisample ? WindowOptions::Multisample::Always : WindowOptions::Multisample::OnHardware;
}

// The window keeps this many of its newest runs beside the store when no --record folder is named.
constexpr std::size_t kKeptRuns = 20;

void answer(const content::Json& j) {
  std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

// Headless: frames run only when a command asks for them.
int runCommands(std::istream& in, driver::Driver& d) {
  std::string line;
  for (int number = 1; !d.finished() && driver::readLine(in, line); ++number)
    if (auto a = d.handle(line, number)) answer(*a);
  return d.exitCode();
}

// Real time: frames follow the wall clock, and commands are answered between them as they arrive.
int runRealTime(int fd, driver::Driver& d) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  driver::LineSource source(fd);
  int number = 0;
  Clock::time_point last = Clock::now();
  while (!d.finished()) {
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(last + kFrame - Clock::now()).count();
    for (const std::string& line : source.poll(static_cast<int>(std::max<long long>(0, wait)))) {
      if (auto a = d.handle(line, ++number)) answer(*a);
      if (d.finished()) return d.exitCode();
    }
    if (source.ended()) break;
    Clock::time_point now = Clock::now();
    if (now - last >= kFrame) {
      float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);  // a stall is not a leap
      d.frame(dt);
      last = now;
    }
  }
  return d.exitCode();
}

// A display to open the window on (an explicit SDL video driver counts as one).
bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

// `--replay FILE` with a window: the replay plays in it with its controls (pause, speeds), on its own starting state
// and a store in memory, and the program ends after it with the line the headless playback prints.
int watchInWindow(const Options& o, const std::string& folder) {
  replay::Replay r;
  try {
    r = replay::load(o.replay);
  } catch (const replay::ReplayError& e) {
    return replay::refuse(o.replay, e.what(), 2);
  }
  setAds(makeAds(r.start.ads));
  Engine engine;
  registerAllTypes(engine.types());
  MemoryStore store;  // nothing of the player's is read or written
  engine.setStore(&store);
  content::Content content(engine, folder);
  content.install();
  // No folder of runs, and bests in a folder that is not there: a watch records nothing.
  replay::Session session(engine, r.start.ads, {}, (std::filesystem::path(o.replay).parent_path() / ".no-bests").string());
  session.quitAfterWatching();
  if (!engine.loadNow(content.project().buildList.front())) return 1;
  session.watch(std::move(r), o.replay);
  WindowOptions window;
  window.fullscreen = o.fullscreen;
  window.multisample = multisampleOf(o);
  window.controlsFile = o.controls.empty() ? defaultControlsPath() : o.controls;
  window.watch = &session.pace();
  if (runWindowed(engine, window) != 0) return 1;
  const std::optional<replay::Watched>& w = session.lastWatched();
  if (!w || session.watching())
    return replay::refuse(o.replay, fmt::format("replay {}: the window closed before its end", o.replay), 3);
  return replay::report(o.replay, w->failure, replay::outcomeJson(w->mission, w->frames, w->seconds, w->outcome));
}

}  // namespace

int runProgram(int argc, char** argv) {
  Options o;
  CLI::App cli{"beamstrike: a first-person military shooter for touch screens"};
  cli.set_version_flag("--version", std::string("beamstrike ") + gameVersion());
  cli.add_flag("--headless", o.headless, "No window and no audio; frames run only when a command asks for them");
  cli.add_option("--dt", o.dt, "Frame time in seconds of the driver's frames (default 1/60)")->check(CLI::Range(1e-4f, 1.0f));
  cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default 1 headless, else the clock)");
  cli.add_option("--store", o.store, "Settings store file (default: the user's data folder)");
  cli.add_option("--controls", o.controls,
                 "Controls file: look sensitivity, inverted look, left-handed layout, the pad's dead zone, the music, "
                 "the sound and music volumes, the graphics quality (the window's default: the user's config folder; "
                 "written with the defaults when missing). Headless, the controls are read and kept only when this "
                 "names a file");
  cli.add_option("--content", o.content, "Content folder (default: the content shipped with the program)")
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--strict", o.strict, "Stop with a non-zero exit status at the first malformed command line");
  cli.add_flag("--verbose", o.verbose,
               "Also copy the game's own log lines (\"Active\", \"Hit\", \"health\", ...) to standard error; the driver's "
               "`log` reads them either way");
  cli.add_option("--script", o.script, "Read commands from this file instead of standard input")->check(CLI::ExistingFile);
  cli.add_flag("--check", o.check, "Check the content (every template and scene) and exit");
  cli.add_flag("--fullscreen", o.fullscreen, "Start the window fullscreen (F11 or Alt+Enter toggles it)");
  cli.add_option("--ads", o.ads, "Advertising service: none (the default), or a local stand-in panel for tests")
      ->check(CLI::IsMember({"none", "local"}));
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play all thirty missions through the screens and print the results");
  cli.add_option("--soak", o.soakRounds,
                 "Let the bot play the thirty missions this many times in a row, pausing, dying and continuing on the "
                 "way, and print the resident memory after each round")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--bot", o.bot, "How the bot plays: perfect, human (a player's reaction, fire rate, turning and aim), "
                                 "casual (a newcomer's pace, finding the way by the objective mark alone; --seed "
                                 "changes its aim errors) or pacifist (never fires) (default perfect)")
      ->check(CLI::IsMember({"perfect", "human", "casual", "pacifist"}));
  cli.add_option("--aim-assist", o.aimAssist,
                 "With --autoplay: the bot's look goes the way of a finger's drag, with the touch aim assist on or "
                 "off, and the summary tells its shots' misses")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_flag("--fire-on-target", o.fireOnTarget,
               "With --aim-assist on: the assist also fires while the aim rests on a soldier");
  cli.add_flag("--carry-on", o.carryOn,
               "After a mission lost three times, unlock the next one and go on, so that every mission is measured");
  cli.add_option("--report", o.report,
                 "With --autoplay: write each mission's outcome (won, tries, time and health left, shots, hits, the "
                 "stars earned) into this file as JSON");
  cli.add_option("--record", o.record,
                 "Write a replay of every mission run into this folder (default: the window keeps its newest 20 in "
                 "a folder \"replays\" beside the store; headless records only with this option)");
  cli.add_option("--replay", o.replay,
                 "Play this replay and print its outcome as one line of JSON: headless with --headless, else in the "
                 "window with its pause and speed controls")
      ->check(CLI::ExistingFile);
  cli.add_option("--measure-window", o.measureWindow,
                 "Open the window at 1280x720 on the heaviest fight as played (the mission with the most soldiers, "
                 "every squad awake and firing, the ultra beam and the fire held), high quality, no vsync, no sound, "
                 "and print its frames per second each second and their median over this many seconds")
      ->check(CLI::Range(1, 600));
  cli.add_flag("--no-multisample", o.noMultisample,
               "Draw the window without multisampling (smooth edges), which a software renderer pays most of a frame for");
  cli.add_flag("--multisample", o.multisample,
               "Draw the window with multisampling even on a software renderer (by default only hardware gets it)")
      ->excludes("--no-multisample");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  o.seedGiven = cli.count("--seed") > 0;

  // The content named on the command line, else the one shipped beside the program; before anything is opened, so
  // a program that cannot start leaves no settings file behind.
  std::string folder = o.content.empty() ? driver::shippedContentDir() : o.content;
  if (folder.empty()) {
    std::vector<std::string> places = driver::shippedContentPlaces();
    std::fprintf(stderr, "beamstrike: cannot find the game's content (a folder with project.json)%s\n",
                 places.empty() ? ": cannot tell where the program is" : "; looked in:");
    for (const std::string& place : places) std::fprintf(stderr, "  %s\n", place.c_str());
    std::fprintf(stderr, "beamstrike: reinstall the game, or name the content folder with --content DIR\n");
    return 1;
  }

  bs::log().echoToStderr(o.verbose ? LogLevel::Debug : LogLevel::Notice);
  if (o.measureWindow > 0) return measureWindow(folder, o.measureWindow, multisampleOf(o));
  // A replay brings its own starting state and store keys; the player's store is never opened for it.
  if (!o.replay.empty())
    return o.headless || !haveDisplay() ? replay::playFile(o.replay, folder) : watchInWindow(o, folder);
  uint64_t seed = o.seedGiven || o.headless
                      ? o.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  random().reseed(seed);
  setAds(makeAds(o.ads));

  Engine engine;
  registerAllTypes(engine.types());
  std::unique_ptr<Store> store = openStore(o.store);
  engine.setStore(store.get());
  // Runs are recorded into --record's folder, or by the window into its folder beside the store; personal bests
  // are kept beside the store whenever runs are recorded.
  std::filesystem::path storeFolder = std::filesystem::path(o.store.empty() ? defaultStorePath() : o.store).parent_path();
  std::unique_ptr<replay::ReplayFolder> runs;
  if (!o.record.empty()) runs = std::make_unique<replay::ReplayFolder>(o.record);
  else if (!o.headless) runs = std::make_unique<replay::ReplayFolder>((storeFolder / "replays").string(), kKeptRuns);
  std::unique_ptr<replay::Session> replays;
  if (runs)
    replays = std::make_unique<replay::Session>(
        engine, o.ads, [&runs](const replay::Replay& r, const std::string& bytes, bool) { runs->write(r, bytes); },
        (storeFolder / "bests").string());

  std::unique_ptr<content::Content> content;
  try {
    content = std::make_unique<content::Content>(engine, folder);
    content->install();
    // Every template and scene is built once before the game starts, so broken content stops the start here
    // rather than a scene change in the middle of a mission.
    content->checkAll();
    if (o.check) {
      std::string stars = (std::filesystem::path(folder) / "stars.json").string();
      if (std::filesystem::exists(stars)) readStarThresholds(stars, content::shownPath(stars));
      std::fprintf(stderr, "beamstrike: content in %s is sound\n", folder.c_str());
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beamstrike: broken content: %s\n", e.what());
    return 1;
  }

  // A thresholds file that does not read is told of now, not at the first goal; the game plays on, earning no star
  // until it reads, and keeps every star the store holds.
  starThresholds();
  const std::string& first = content->project().buildList.front();
  if (!engine.loadNow(first)) {  // the loader has logged why
    std::fprintf(stderr, "beamstrike: cannot start: scene \"%s\" did not load\n", first.c_str());
    return 1;
  }
  // On the desktop web pages open in the system's browser; headless they are only logged.
  if (!o.headless) setBrowser(std::make_unique<SystemBrowser>());
  if (o.autoplay || o.soakRounds > 0)
    return autoplay::run(engine, {o.headless, o.dt, o.fullscreen, std::max(o.soakRounds, 1), o.soakRounds > 0,
                                  o.bot.c_str(), o.carryOn, o.seedGiven ? std::optional<uint64_t>(o.seed) : std::nullopt,
                                  o.aimAssist.empty() ? std::nullopt : std::optional<bool>(o.aimAssist == "on"),
                                  o.fireOnTarget, o.report});

  // The driver's game keeps the player's controls as the window does, when told where they live.
  std::unique_ptr<ControlsKeeper> controls;
  auto driven = [&]() -> std::function<void()> {
    if (o.controls.empty()) return {};
    controls = std::make_unique<ControlsKeeper>(engine, loadControls(o.controls),
                                                [&o](const ControlSettings& c) { saveControls(o.controls, c); });
    return [&controls] { controls->keep(); };
  };
  if (o.headless) {
    driver::Driver d(engine, *content, {o.dt, o.strict, driven()});
    if (o.script.empty()) return runCommands(std::cin, d);
    std::ifstream in(o.script);
    return runCommands(in, d);
  }
  if (o.script.empty() && haveDisplay()) {
    WindowOptions window;
    window.fullscreen = o.fullscreen;
    window.multisample = multisampleOf(o);
    window.controlsFile = o.controls.empty() ? defaultControlsPath() : o.controls;
    window.watch = replays ? &replays->pace() : nullptr;
    if (runWindowed(engine, window) == 0) return 0;
    // No display here: the game still runs, in real time, on commands.
  }
  std::fprintf(stderr, "beamstrike: running without a window in real time, commands on %s\n",
               o.script.empty() ? "standard input" : o.script.c_str());
  int fd = o.script.empty() ? STDIN_FILENO : ::open(o.script.c_str(), O_RDONLY);
  if (fd < 0) {
    std::fprintf(stderr, "beamstrike: cannot read %s\n", o.script.c_str());
    return 1;
  }
  driver::Driver d(engine, *content, {o.dt, o.strict, driven()});
  int status = runRealTime(fd, d);
  if (fd != STDIN_FILENO) ::close(fd);
  return status;
}

}  // namespace bs
