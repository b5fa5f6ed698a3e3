#pragma once
// The autoplay bot: plays the whole game through its real screens, from the splash to the thirty missions' ends.
// It buys the best weapon it can afford in the garage, starts the next unlocked mission on the level-selection
// screen, plays it (MissionPilot), and goes on from the completion screen; a lost mission is tried again, at most
// twice. It runs inside the engine, in every frame's input step, and acts only as a player does: player input and
// taps on the buttons it sees.
//
// One line per mission goes out as it ends, then a summary:
//   mission 7: won, tries 1, score 600, 41.3 s, kills 12
//   autoplay: 30 of 30 missions won, 0 retries, score 13950 banked, grand total 31950, spent 12000, 1208.5 s
//   autoplay: seconds to spare, median of missions 1-10: 31.2, 11-20: 18.0, 21-30: 6.4
// Played several times in a row (the soak), each round of the thirty ends with a line of its own:
//   round 2 of 5: 30 of 30 missions won, 3 retries, 4 continues, 30 pauses, resident 212.3 MiB
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/mission_pilot.h"
#include "platform/engine.h"

namespace bs::autoplay {

struct MissionResult {
  int mission = 0;
  bool won = false;
  int tries = 0;
  int32_t score = 0;
  double seconds = 0;  // game time from the start of the countdown (after an intro) to the goal (or the loss)
  int kills = 0;
  double countdown = 0;  // the mission's countdown as it stood when it started
  double spare() const { return countdown - seconds; }
  // As the completion screen told them (the mission's tally), for a won mission: the countdown's seconds left,
  // the health left, the shots fired and those that hit, and the stars the run earned.
  std::optional<float> timeLeft;
  std::optional<int32_t> health;
  int32_t shots = 0;
  int32_t hits = 0;
  uint8_t stars = 0;
};

// The median seconds to spare of the won missions from `first` to `last`, or nothing when none of them was won.
std::optional<double> medianSpare(const std::vector<MissionResult>& results, int first, int last);

class Autoplay {
 public:
  struct Options {
    int firstMission = 1;
    int lastMission = 30;
    int maxTries = 3;              // the first try and two more
    double sceneTimeout = 900.0;   // seconds (unscaled) in one scene before the bot gives up
    bool quitWhenDone = false;     // ask the game to quit when done (the window then closes)
    int rounds = 1;                // the missions this many times in a row, each round on the progress before it
    bool carryOn = false;          // after a mission lost for good, write the unlock its goal would have written
                                   // and go on: a tester's step, so that every mission's outcome is measured
    bool soak = false;             // pause and resume in every mission, and in every third one stand in the
                                   // soldiers' fire until dead on the first try (a continue or a game over)
    MissionPilot::Options pilot;
    std::function<void(std::string_view)> print;  // where the lines go; standard output when empty
  };

  Autoplay(Engine& engine, Options options);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // From the next frame on, the bot takes its turn in each frame's input step.
  void start();
  bool finished() const { return finished_; }
  bool allWon() const;
  const std::vector<MissionResult>& results() const { return results_; }
  int retries() const { return retries_; }
  int continues() const { return continues_; }
  int pauses() const { return pauses_; }
  int32_t spent() const { return spent_; }
  std::string summary() const;

  // The button that starts mission m on the level-selection screen: its handler and the index it stores.
  static std::string_view launchHandler(int mission);
  static int32_t launchIndex(int mission);

 private:
  using Screen = void (Autoplay::*)(Scene&);
  struct ScreenRow {
    std::string_view scene;
    Screen act;
  };
  static const ScreenRow kScreens[];

  void tick();
  void enter(Scene& scene);
  void splash(Scene&) {}
  void mainMenu(Scene& scene);
  void garage(Scene& scene);
  void levelSelection(Scene& scene);
  void gameplay(Scene& scene);
  void complete(Scene& scene);
  void gameOver(Scene& scene);

  // A tap on the pressable button bound to `method`, at most one per screen visit unless `again`; true if sent.
  bool tapOnce(Scene& scene, std::string_view method, std::optional<int32_t> arg = {});
  // Of the weapons owned or affordable, the one the bot likes best (its row's preference).
  int bestAffordableSlot() const;
  // Of the weapons owned, the one the bot likes best.
  int bestOwnedSlot() const;
  void finish(std::string why);
  void endRound();
  void countPilot();  // adds the pilot's continues and pauses to the totals
  void say(const std::string& line) const;

  Engine& engine_;
  Options options_;
  bool started_ = false;
  bool finished_ = false;
  std::shared_ptr<bool> token_;  // the posted turn looks here before touching a destroyed bot

  Scene* scene_ = nullptr;
  std::string sceneName_;
  double enteredAt_ = 0;       // game time when the running scene came
  double unscaledEnteredAt_ = 0;
  double nextActionAt_ = 0;    // unscaled time before which a screen waits (a tap lands one frame later)
  bool tapped_ = false;        // the screen's one tap has been sent
  bool recorded_ = false;      // the result screen's outcome has been noted

  int round_ = 1;
  int roundStartResult_ = 0;   // the first result of the running round
  int roundStartRetries_ = 0, roundStartContinues_ = 0, roundStartPauses_ = 0;
  int continues_ = 0;
  int pauses_ = 0;
  int next_ = 1;               // the mission being played
  int tries_ = 0;
  int retries_ = 0;
  int32_t spent_ = 0;
  int32_t shotsAtStart_ = 0, hitsAtStart_ = 0;  // the game's count of the player's shots and hits when it started
  int32_t cashBeforeBuy_ = -1;
  int buying_ = 0;
  double missionStartedAt_ = 0;
  double countdown_ = 0;
  MissionPilot pilot_;
  std::vector<MissionResult> results_;
};

// Runs the bot headless until it is done, `dt` seconds a frame; the status is 0 when every mission was won.
int runHeadless(Engine& engine, float dt, Autoplay::Options options = {});

}  // namespace bs::autoplay
