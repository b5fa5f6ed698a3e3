#pragma once
// Plays a replay back through the same frame as live play: it loads the run's scene from the run's starting state
// and, frame after frame, gives the engine the recorded frame time and input (live input is turned away while it
// plays). Where the game goes otherwise than it went when recorded (a checksum, a press that finds no button, a
// different end), it stops there and says so. What a run did outside the game is not done again: while it plays, a
// web page a recorded tap asks for is not opened (the screen says the run opened one there), the player's controls
// are as they were after each frame whatever the run's taps on the options panel changed, and the store it plays on
// is its own.
#include <string>

#include "app/replay/replay.h"
#include "app/replay/run_state.h"
#include "platform/browser/browser.h"
#include "platform/engine.h"

namespace bs::replay {

class Player final : public FrameTap {
 public:
  Player(Engine& engine, Replay replay, std::string file);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Puts the run's starting state in place, its keys into `store` (which the engine then uses), and loads its
  // scene. False, with failure() saying why, when it cannot.
  bool begin(Store& store);
  // Played to the end, or stopped where it went otherwise.
  bool finished() const { return finished_; }
  // Why it stopped or where its end differs from the recorded one; empty when it played back the same.
  const std::string& failure() const { return failure_; }
  // The outcome it played to (complete once finished without a failure).
  const Outcome& outcome() const { return outcome_; }
  const Replay& replay() const { return replay_; }
  int64_t framesPlayed() const { return next_; }
  // The seconds of the frame `ahead` of the one playing next; negative past the last, or once it has stopped.
  double frameSeconds(std::size_t ahead) const;

  uint32_t frameStarting(uint32_t micros) override;
  bool inputAction(Component& target, const MethodInfo* method, int32_t arg) override;
  void inputTaken() override;
  void sceneStarting(Scene& scene) override;
  void frameEnded() override;

 private:
  void stop(std::string why);
  void apply(const Action& action);

  PagesHeld pagesHeld_;
  Engine& engine_;
  Replay replay_;
  std::string file_;
  Store* store_ = nullptr;
  std::unique_ptr<RunWatch> watch_;
  std::size_t next_ = 0;  // the frame being played
  ControlSettings controls_;  // the player's, as the frame playing began
  bool applying_ = false;
  bool finished_ = false;
  std::string failure_;
  Outcome outcome_;
};

// Tells two outcomes apart in words ("score 600 where the run had 650"); empty when they are the same.
std::string differences(const Outcome& recorded, const Outcome& replayed);

}  // namespace bs::replay
