#pragma once
// The program's replays while it runs: every mission run recorded (into a folder, when there is one), each
// mission's best run kept, and the screens' way to watch a best run again. Watching happens between frames: the
// game as it stands is put aside (its store, the random numbers, the clock and the statics), the best run plays
// on its own starting state and a store of its own, and then the game comes back on the level-selection screen,
// with nothing of the player's changed by what was watched.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/bests.h"
#include "app/replay/player.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_files.h"
#include "app/replay/watch_pace.h"
#include "platform/bests/personal_bests.h"
#include "platform/store/memory_store.h"

namespace bs::replay {

// How the last watch went: the replay, why it stopped short (empty when it played to its end) and its outcome.
struct Watched {
  std::string file;
  int mission = 0;
  std::size_t frames = 0;  // the replay's
  double seconds = 0;
  std::string failure;
  Outcome outcome;
};

class Session final : public FrameTap, public PersonalBests {
 public:
  // Where each finished run goes (a folder, the page's database), told whether it is its mission's new best; may
  // be empty.
  using Runs = std::function<void(const Replay& replay, const std::string& bytes, bool newBest)>;

  // Bests are kept in `bestsDir`. Installs itself on the engine and as the screens' personal bests.
  Session(Engine& engine, std::string ads, Runs runs, std::string bestsDir);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Bests& bests() const { return bests_; }
  bool watching() const { return player_ != nullptr; }
  // The pace of the replay being watched, which the window's and the page's controls set.
  WatchPace& pace() { return pace_; }
  // Ends the program after a watch instead of going back to the level-selection screen (a replay watched from
  // the command line).
  void quitAfterWatching() { quitAfterWatching_ = true; }
  const std::optional<Watched>& lastWatched() const { return watched_; }

  std::optional<ShownBest> best(int mission) const override;
  std::optional<EndedRun> lastRun() const override { return lastRun_; }
  void watch(int mission) override { watchAsked_ = mission; }
  // Plays `replay` (read from `file`) after this frame, as a best is watched.
  void watch(Replay replay, std::string file);

  uint32_t frameStarting(uint32_t micros) override;
  bool inputAction(Component& target, const MethodInfo* method, int32_t arg) override;
  void inputTaken() override;
  void sceneStarting(Scene& scene) override;
  void frameEnded() override;

 private:
  FrameTap& now() { return player_ ? static_cast<FrameTap&>(*player_) : recorder_; }
  void ended(const Replay& replay, const std::string& bytes);
  void startWatching(Replay replay, const std::string& file);
  void stopWatching();

  Engine& engine_;
  Runs runs_;
  Bests bests_;
  Recorder recorder_;
  std::optional<EndedRun> lastRun_;
  int watchAsked_ = 0;
  std::optional<std::pair<Replay, std::string>> replayAsked_;
  std::unique_ptr<Player> player_;
  MemoryStore watchStore_;
  Store* liveStore_ = nullptr;
  Start live_;  // the game as it stood when the watch began
  std::optional<Watched> watched_;
  WatchPace pace_;
  bool quitAfterWatching_ = false;
};

}  // namespace bs::replay
