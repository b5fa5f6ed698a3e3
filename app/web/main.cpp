// beamstrike in a phone's browser: the same start as the desktop program (the engine, the content checked, the
// first scene), then the page's loop instead of the window's, and window.beamstrike.command for the driver.
// "?heaviest" starts the benchmarks' heaviest fight that is played instead of the game, held for as long as it is
// drawn.
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/autoplay/autoplay.h"
#include "app/driver/command.h"
#include "app/driver/driver.h"
#include "app/render/watch_bar.h"
#include "app/replay/replay_files.h"
#include "app/replay/session.h"
#include "app/settings/controls_keeper.h"
#include "app/type_list.h"
#include "app/web/game_page.h"
#include "app/web/page.h"
#include "app/web/page_controls.h"
#include "app/web/page_options.h"
#include "app/web/page_store.h"
#include "app/web/tab_browser.h"
#include "app/moments/played_moment.h"
#include "platform/ads/local_ads.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/math/random.h"

namespace {

using namespace bs;

// Where the page puts the personal bests it keeps, and under what its database names them.
constexpr const char* kBestsDir = "bests";

// The page keeps all of this for as long as it is open.
struct Game {
  Engine engine;
  web::PageStore store;
  std::unique_ptr<content::Content> content;
  std::unique_ptr<bench::PlayedMoment> heaviest;  // "?heaviest": the moment, with an engine and content of its own
  std::unique_ptr<driver::Driver> driver;
  std::unique_ptr<web::GamePage> page;
  std::unique_ptr<autoplay::Autoplay> bot;
  std::unique_ptr<replay::Session> replays;
  std::unique_ptr<ControlsKeeper> controls;
  int runs = 0;
  int commandLines = 0;
  std::string answer;
};

Game* game = nullptr;

// A best that did not read and was set aside for the new one (app/replay/bests.h) goes to the page's database under
// its set-aside name, as it lies beside the new best on the desktop, and leaves the page's files, so that it is
// handed over once.
void keepSetAside(const std::string& best) {
  std::string file = "/" + best + replay::Bests::kSetAside;
  try {
    std::string bytes = replay::readBytes(file);
    bs_replay_put((best + replay::Bests::kSetAside).c_str(), bytes.data(), bytes.size());
    std::remove(file.c_str());
  } catch (const replay::ReplayError&) {
    // none set aside
  }
}

// The game's own start: its content checked and its first scene.
bool startGame() {
  registerAllTypes(game->engine.types());
  game->engine.setStore(&game->store);
  game->engine.setDevice({.canQuit = false, .touch = true});  // a page cannot close its own tab: no EXIT button
  try {
    game->content = std::make_unique<content::Content>(game->engine, BS_CONTENT_DIR);
    game->content->install();
    game->content->checkAll();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beamstrike: broken content: %s\n", e.what());
    return false;
  }
  const std::string& first = game->content->project().buildList.front();
  if (!game->engine.loadNow(first)) {
    std::fprintf(stderr, "beamstrike: cannot start: scene \"%s\" did not load\n", first.c_str());
    return false;
  }
  return true;
}

bool startHeaviest() {
  try {
    game->heaviest = std::make_unique<bench::PlayedMoment>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beamstrike: the heaviest moment cannot be set up: %s\n", e.what());
    return false;
  }
  game->heaviest->hold();
  const bench::PlayedMission& m = game->heaviest->mission();
  std::printf("beamstrike: the heaviest moment: %s of %s, %d soldiers woken, %d in sight, the ultra beam on\n",
              m.group.c_str(), m.scene.c_str(), game->heaviest->woken(), game->heaviest->inSight());
  return true;
}

bool start(const web::PageOptions& o) {
  log().echoNothing();  // the page writes the log to the console a frame at a time (GamePage)
  // As `beamstrike --headless`, the driver's page plays on seed 1 unless told another.
  bs::random().reseed(o.seedGiven || o.driver ? o.seed : static_cast<uint64_t>(emscripten_get_now() * 1000.0));
  setAds(makeAds(o.ads));
  game = new Game;
  if (!(o.heaviest ? startHeaviest() : startGame())) return false;
  Engine& engine = o.heaviest ? game->heaviest->engine() : game->engine;
  content::Content& content = o.heaviest ? game->heaviest->content() : *game->content;
  // Web pages open in a new tab; on the driver's page they are only logged, as headless.
  if (!o.driver) setBrowser(std::make_unique<web::TabBrowser>());
  // Every mission run goes to the page's database; the bests are files the page put in place before the start
  // (app/web/page/replays.js) and are kept there too. The heaviest moment plays no mission.
  if (!o.heaviest)
    game->replays = std::make_unique<replay::Session>(
      game->engine, o.ads,
      [](const replay::Replay& r, const std::string& bytes, bool newBest) {
        bs_replay_put(("runs/" + replay::runFileName(r, ++game->runs)).c_str(), bytes.data(), bytes.size());
        if (newBest) {
          std::string best = fmt::format("{}/mission{:02}{}", kBestsDir, r.mission, replay::kExtension);
          keepSetAside(best);
          bs_replay_put(best.c_str(), bytes.data(), bytes.size());
        }
      },
      std::string("/") + kBestsDir);
  // The player's controls, from the page's database and back to it after every frame that changed them.
  std::function<void()> keepControls;
  if (!o.heaviest) {
    game->controls = std::make_unique<ControlsKeeper>(game->engine, web::readPageControls(), web::writePageControls);
    keepControls = [] { game->controls->keep(); };
  }
  // The driver's frames buzz for hits and kills as the page's own do.
  auto afterDriverFrame = [keepControls] {
    if (keepControls) keepControls();
    if (game->page) game->page->afterGameFrame();
  };
  game->driver = std::make_unique<driver::Driver>(engine, content, driver::DriverOptions{o.dt, o.strict, afterDriverFrame});
  web::PageMode mode = o.heaviest   ? web::PageMode::Heaviest
                       : o.autoplay ? web::PageMode::Autoplay
                       : o.driver   ? web::PageMode::Driver
                                    : web::PageMode::Play;
  game->page = std::make_unique<web::GamePage>(engine, mode, o.heaviest ? bench::PlayedMoment::kDt : o.dt);
  game->page->setAfterFrame(keepControls);
  if (o.heaviest) game->page->setBeforeFrame([] { game->heaviest->holdFire(); });
  if (o.renderScale > 0) game->page->holdRenderScale(o.renderScale);
  if (game->replays) game->page->setWatch(&game->replays->pace());
  std::string error;
  if (!game->page->open(&error)) {
    std::fprintf(stderr, "beamstrike: cannot draw: %s\n", error.c_str());
    return false;
  }
  if (mode == web::PageMode::Autoplay) {
    autoplay::Autoplay::Options bot;
    bot.lastMission = o.lastMission;
    bot.print = [](std::string_view line) { bs_autoplay_line(std::string(line).c_str()); };
    game->bot = std::make_unique<autoplay::Autoplay>(game->engine, bot);
    game->bot->start();
    bs_moment("autoplay started");
  }
  game->page->run(game->bot.get());
  return true;
}

}  // namespace

// The answer the headless driver gives to one line of `size` bytes, as one line of JSON ("" for a blank line or a
// comment); the web driver hands lines over as the bytes it read, so a line reads here as it does natively.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_command_bytes(const char* line, int size) {
  if (!game || !game->driver) return R"({"error":"the game did not start"})";
  game->answer.clear();
  if (game->driver->finished()) return R"({"error":"the driver has quit"})";
  if (auto a = game->driver->handle(std::string_view(line, static_cast<std::size_t>(size)), ++game->commandLines))
    game->answer = a->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return game->answer.c_str();
}

// Plays the replay at `path` in the page's file system after the next frame, as a personal best is watched; ""
// when it is on its way, else why it cannot be. A desktop file's packed data is read inflated from
// "<path>.unpacked", which the page writes beside it (window.beamstrikeReplays.unpacked).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_play_replay(const char* path) {
  game->answer.clear();
  try {
    game->replays->watch(replay::load(path), path);
  } catch (const replay::ReplayError& e) {
    game->answer = e.what();
  }
  return game->answer.c_str();
}

// How the last replay played here went, as `beamstrike --headless --replay` prints it; "{}" before any.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_last_watched() {
  const auto& w = game->replays->lastWatched();
  content::Json line = content::Json::object();
  if (w && !game->replays->watching()) {
    line["replay"] = w->file;
    if (!w->failure.empty()) line["error"] = w->failure;
    else line.update(replay::outcomeJson(w->mission, w->frames, w->seconds, w->outcome));
  }
  game->answer = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return game->answer.c_str();
}

// The controls of the replay being watched, for the page's tests: whether one is, its pace, how far it has
// played, and where each button is as fractions of the canvas from its top-left corner (as `get` gives a button).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_watch_state() {
  if (!game || !game->replays || !game->page) return "{}";  // the heaviest moment's page watches nothing
  const replay::WatchPace& pace = game->replays->pace();
  web::GamePage& page = *game->page;
  Vec2 canvas{static_cast<float>(page.width()), static_cast<float>(page.height())};
  content::Json buttons = content::Json::array();
  for (const render::PixelRect& r : render::watchButtons(canvas, page.safeArea()))
    buttons.push_back({r.x / canvas.x, r.y / canvas.y, (r.x + r.width) / canvas.x, (r.y + r.height) / canvas.y});
  content::Json state{{"watching", pace.watching()}, {"paused", pace.paused()}, {"speed", pace.speed()},
                      {"played", pace.played()}, {"buttons", std::move(buttons)}};
  game->answer = state.dump();
  return game->answer.c_str();
}

// window.beamstrike.command(line).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_command(const char* line) {
  return bs_command_bytes(line, static_cast<int>(std::strlen(line)));
}

// -1 while the driver takes commands, else the exit status `beamstrike --headless` ends with (after "quit", the
// game's own quit, or a malformed line under "strict").
extern "C" EMSCRIPTEN_KEEPALIVE int bs_driver_status() {
  if (!game || !game->driver) return 1;  // as the program that cannot start
  return game->driver->finished() ? game->driver->exitCode() : -1;
}

// The file a "screenshot FILE" line names, "" for any other line: the web driver makes its folder in the page's
// file system beforehand and copies the picture out to the same path afterwards.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bs_screenshot_file(const char* line, int size) {
  if (!game) return "";
  driver::Parsed parsed = driver::parseCommand(std::string_view(line, static_cast<std::size_t>(size)));
  auto* c = std::get_if<driver::Command>(&parsed);
  game->answer = c && c->verb == driver::Verb::Screenshot ? c->name : "";
  return game->answer.c_str();
}

// The render scale the page picked and the frames it has drawn, for the benchmarks.
extern "C" EMSCRIPTEN_KEEPALIVE double bs_render_scale() { return game && game->page ? game->page->renderScale() : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int bs_frames_drawn() { return game && game->page ? game->page->framesDrawn() : 0; }

int main() {
  web::PageOptions options = web::parsePageOptions(web::takePageString(bs_page_options()));
  if (!start(options)) {
    std::fprintf(stderr, "beamstrike: the game did not start\n");
    return 1;
  }
  return 0;  // the page's loop goes on
}
