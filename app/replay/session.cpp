/*
 * Sits in the engine's tap for the whole session, passes its hooks on to now(), and switches
 * between the live game and a watched replay. Requests to watch wait for the end of a frame, where
 * startWatching saves the live game's state and stopWatching later puts it back. Runs that the
 * recorder ends go through ended, which offers them to the personal bests.
 */
#include "app/replay/session.h"

#include <fmt/format.h>

#include "flow/progress_keys.h"
#include "platform/log/log.h"

namespace bs::replay {

namespace {
constexpr char kBackTo[] = "LevelSelection";
}  // namespace

Session::Session(Engine& engine, std::string ads, Runs runs, std::string bestsDir)
    : engine_(engine),
      runs_(std::move(runs)),
      bests_(std::move(bestsDir)),
      recorder_(engine, std::move(ads), [this](const Replay& r, const std::string& bytes) { ended(r, bytes); }) {
  engine_.setTap(this);
  setPersonalBests(this);
}

// The watch ends first, so the live store and state are back before the recorder finishes.
// finishAll comes while bests_ and runs_ still exist, because ended uses both. The tap and the
// bests are cleared just when they still point here.
Session::~Session() {
  if (player_) stopWatching();
  recorder_.finishAll();
  if (engine_.tap() == this) engine_.setTap(nullptr);
  if (personalBests() == this) setPersonalBests(nullptr);
}

std::optional<ShownBest> Session::best(int mission) const {
  std::optional<Best> b = bests_.best(mission);
  if (!b) return std::nullopt;
  return ShownBest{b->score, b->timeLeft};
}

void Session::ended(const Replay& r, const std::string& bytes) {
  // Asked first, so the callback can be told the answer and the log line below can name the new
  // best's file.
  bool newBest = bests_.consider(r, bytes);
  if (runs_) runs_(r, bytes, newBest);
  if (newBest)
    log().write(fmt::format("new best for mission {}: score {}, {:.1f} s left ({})", r.mission, r.outcome.score,
                            r.outcome.timeLeft, bests_.best(r.mission)->file));
  lastRun_ = EndedRun{r.mission, newBest};
}

uint32_t Session::frameStarting(uint32_t micros) { return now().frameStarting(micros); }
bool Session::inputAction(Component& target, const MethodInfo* method, int32_t arg) {
  return now().inputAction(target, method, arg);
}
void Session::inputTaken() { now().inputTaken(); }

void Session::sceneStarting(Scene& scene) {
  // A new mission run: the screens wait for its end before they tell of it.
  if (!player_ && keys::missionOf(scene.name(), engine_.store().readInt(keys::kLevelNumber)) != 0) lastRun_.reset();
  now().sceneStarting(scene);
}

void Session::frameEnded() {
  if (player_) pace_.ran(engine_.clock().unscaledDeltaTime);
  now().frameEnded();
  // Checked after the frame was passed on, so the player has dealt with its last frame. A request
  // made meanwhile waits for a later frame's end.
  if (player_ && (player_->finished() || pace_.leaveAsked())) return stopWatching();
  if (player_) return;
  if (replayAsked_) {
    auto [replay, file] = std::move(*replayAsked_);
    replayAsked_.reset();
    return startWatching(std::move(replay), file);
  }
  // Cleared as it is read, so a best that fails to load is logged once and not tried again every
  // frame.
  if (int mission = std::exchange(watchAsked_, 0); mission != 0)
    if (std::optional<Best> best = bests_.best(mission)) try {
        startWatching(load(best->file), best->file);
      } catch (const ReplayError& e) {
        log().write(fmt::format("error: {}", e.what()));
      }
}

void Session::watch(Replay replay, std::string file) { replayAsked_.emplace(std::move(replay), std::move(file)); }

void Session::startWatching(Replay replay, const std::string& file) {
  Scene* scene = engine_.scene();
  if (!scene) return;
  liveStore_ = &engine_.store();
  // Taken while the engine still has the live store, as takeStart reads the keys from it. The ads
  // name stays empty because putBack does not use it.
  live_ = takeStart(engine_, *scene, "");
  watchStore_ = MemoryStore();
  // Filled in before the replay is moved into the player; the failure and outcome follow in
  // stopWatching.
  watched_ = Watched{file, replay.mission, replay.frames.size(), replay.seconds(), "", {}};
  player_ = std::make_unique<Player>(engine_, std::move(replay), file);
  engine_.setTap(this);
  pace_.began([this](std::size_t ahead) { return player_ ? player_->frameSeconds(ahead) : -1.0; }, watched_->seconds);
  player_->begin(watchStore_);
}

void Session::stopWatching() {
  // Copied out before the player is destroyed.
  watched_->failure = player_->failure();
  watched_->outcome = player_->outcome();
  if (!watched_->failure.empty()) log().write("error: " + watched_->failure);
  player_.reset();
  pace_.ended();
  engine_.setTap(this);
  engine_.setStore(liveStore_);
  // The game as it was before the watch, before the screen it comes back to starts (a scene starts as it loads).
  try {
    // A failure here is logged, and the game still leaves the watched scene.
    putBack(engine_, live_, *liveStore_, "the game before the watch");
  } catch (const ReplayError& e) {
    log().write(fmt::format("error: {}", e.what()));
  }
  if (quitAfterWatching_) engine_.requestQuit();
  else engine_.loadNow(kBackTo);  // the watched scene goes, and with it what it held
}

}  // namespace bs::replay
