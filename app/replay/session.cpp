#include "app/replay/session.h"

#include <fmt/format.h>

#include "flow/progress_keys.h"
#include "platform/log/log.h"

namespace bs::replay {

namespace {
constexpr char kBackTo[] = "LevelSelection";
}  // namespace

Session::Session(Engine& engine, std::string ads, std::unique_ptr<ReplayFolder> runs, std::string bestsDir)
    : engine_(engine),
      runs_(std::move(runs)),
      bests_(std::move(bestsDir)),
      recorder_(engine, std::move(ads), [this](const Replay& r, const std::string& bytes) { ended(r, bytes); }) {
  engine_.setTap(this);
  setPersonalBests(this);
}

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
  if (runs_) runs_->write(r, bytes);
  bool newBest = bests_.consider(r, bytes);
  if (newBest)
    log().write(fmt::format("new best for mission {}: score {}, {:.1f} s left ({})", r.mission, r.outcome.score,
                            r.outcome.timeLeft, bests_.best(r.mission)->file));
  lastRun_ = EndedRun{r.mission, newBest};
}

float Session::frameStarting(float dt) { return now().frameStarting(dt); }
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
  now().frameEnded();
  if (player_ && player_->finished()) return stopWatching();
  if (!player_ && watchAsked_ != 0) startWatching(std::exchange(watchAsked_, 0));
}

void Session::startWatching(int mission) {
  std::optional<Best> best = bests_.best(mission);
  Scene* scene = engine_.scene();
  if (!best || !scene) return;
  Replay replay;
  try {
    replay = load(best->file);
  } catch (const ReplayError& e) {
    log().write(fmt::format("error: {}", e.what()));
    return;
  }
  liveStore_ = &engine_.store();
  live_ = takeStart(engine_, *scene, "");
  watchStore_ = MemoryStore();
  player_ = std::make_unique<Player>(engine_, std::move(replay), best->file);
  engine_.setTap(this);
  watched_ = Watched{mission, ""};
  player_->begin(watchStore_);
}

void Session::stopWatching() {
  watched_->failure = player_->failure();
  if (!watched_->failure.empty()) log().write("error: " + watched_->failure);
  player_.reset();
  engine_.setTap(this);
  engine_.setStore(liveStore_);
  engine_.loadNow(kBackTo);  // the watched scene goes, and with it what it held
  try {
    putBack(engine_, live_, *liveStore_, "the game before the watch");
  } catch (const ReplayError& e) {
    log().write(fmt::format("error: {}", e.what()));
  }
}

}  // namespace bs::replay
