#include "app/autoplay/autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "app/autoplay/buttons.h"
#include "app/autoplay/route.h"
#include "combat/feedback.h"
#include "combat/weapons.h"
#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "missions/mission_tally.h"
#include "missions/timescript.h"
#include "platform/scene/scene.h"

namespace bs::autoplay {

namespace {

constexpr double kSettleSeconds = 0.2;  // a screen is given this long (unscaled) before the bot taps on it
constexpr int32_t kPointsPerKill = 50;
constexpr int kSoakDeathEvery = 3;  // the soak stands in the fire in missions 3, 6, 9 ...

// The process's resident memory in MiB, or 0 where the system does not tell.
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Covers that stand between the bot and the button it wants: the rating prompt, the not-enough-cash popup, an
// interstitial, the menu's text panel. Tapping them away is what a player does.
constexpr std::string_view kDismissers[] = {"hide", "popupclose", "close", "SkipToNextText"};

}  // namespace

std::optional<double> medianSpare(const std::vector<MissionResult>& results, int first, int last) {
  std::vector<double> spare;
  for (const MissionResult& r : results)
    if (r.won && r.mission >= first && r.mission <= last) spare.push_back(r.spare());
  if (spare.empty()) return std::nullopt;
  std::sort(spare.begin(), spare.end());
  std::size_t mid = spare.size() / 2;
  return spare.size() % 2 ? spare[mid] : (spare[mid - 1] + spare[mid]) / 2;
}

const Autoplay::ScreenRow Autoplay::kScreens[] = {
    {"Splash", &Autoplay::splash},
    {"MainMenu", &Autoplay::mainMenu},
    {"Garage", &Autoplay::garage},
    {"LevelSelection", &Autoplay::levelSelection},
    {"GamePlay", &Autoplay::gameplay},
    {"GamePlay2", &Autoplay::gameplay},
    {"GameComplete", &Autoplay::complete},
    {"GameOver", &Autoplay::gameOver},
};

std::string_view Autoplay::launchHandler(int mission) { return mission >= 8 && mission <= 20 ? "level_start2" : "level_start"; }

int32_t Autoplay::launchIndex(int mission) {
  if (mission <= 7) return mission - 1;
  if (mission <= 20) return mission - 8;
  return mission - 14;
}

Autoplay::Autoplay(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), token_(std::make_shared<bool>(true)), next_(options_.firstMission),
      pilot_(options_.pilot) {}

Autoplay::~Autoplay() { *token_ = false; }

void Autoplay::start() {
  if (started_) return;
  started_ = true;
  shotsAtStart_ = Feedback::shots;
  hitsAtStart_ = Feedback::hits;
  // One turn in every frame's input step: the turn runs its decisions, then books the next frame's turn.
  struct Turn {
    Autoplay* bot;
    std::shared_ptr<bool> alive;
    void operator()() const {
      if (!*alive || bot->finished_) return;
      bot->tick();
      if (!bot->finished_) bot->engine_.post("autoplay", *this);
    }
  };
  engine_.post("autoplay", Turn{this, token_});
}

bool Autoplay::allWon() const {
  int wanted = (options_.lastMission - options_.firstMission + 1) * options_.rounds;
  int won = 0;
  for (const MissionResult& r : results_) won += r.won;
  return won == wanted;
}

void Autoplay::say(const std::string& line) const {
  if (options_.print) {
    options_.print(line);
  } else {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
}

void Autoplay::finish(std::string why) {
  finished_ = true;
  input() = PlayerInput{};
  if (!why.empty()) say("autoplay: " + why);
  say(summary());
  std::string spare = "autoplay: seconds to spare, median of missions";
  for (int first = options_.firstMission; first <= options_.lastMission; first += 10) {
    int last = std::min(first + 9, options_.lastMission);
    std::optional<double> m = medianSpare(results_, first, last);
    spare += fmt::format("{} {}-{}: {}", first == options_.firstMission ? "" : ",", first, last,
                         m ? fmt::format("{:.1f}", *m) : std::string("none won"));
  }
  say(spare);
  // Looking the way of a finger's drag, what the aim assist changes: the shots that cost no soldier hit points.
  int32_t shots = Feedback::shots - shotsAtStart_, hits = Feedback::hits - hitsAtStart_;
  if (options_.pilot.touchLook)
    say(fmt::format("autoplay: {} shots, {} hits, {} misses, with the look of a finger's drag (aim assist {})", shots,
                    hits, shots - hits, engine_.controls().aimAssist ? "on" : "off"));
  if (options_.quitWhenDone) engine_.requestQuit();
}

std::string Autoplay::summary() const {
  int won = 0;
  int32_t banked = 0;
  double seconds = 0;
  for (const MissionResult& r : results_) {
    won += r.won;
    if (r.won) banked += r.score;
    seconds += r.seconds;
  }
  int32_t grand = engine_.store().readInt(keys::kGrandTotal);
  return fmt::format("autoplay: {} of {} missions won, {} retries, score {} banked, grand total {}, spent {}, {:.1f} s",
                     won, (options_.lastMission - options_.firstMission + 1) * options_.rounds, retries_, banked, grand,
                     spent_, seconds);
}

void Autoplay::countPilot() {
  continues_ += pilot_.continuesAsked();
  pauses_ += pilot_.paused();
  pilot_ = MissionPilot(options_.pilot);  // counted once
}

void Autoplay::endRound() {
  int won = 0;
  for (std::size_t i = static_cast<std::size_t>(roundStartResult_); i < results_.size(); ++i) won += results_[i].won;
  say(fmt::format("round {} of {}: {} of {} missions won, {} retries, {} continues, {} pauses, resident {:.1f} MiB",
                  round_, options_.rounds, won, options_.lastMission - options_.firstMission + 1,
                  retries_ - roundStartRetries_, continues_ - roundStartContinues_, pauses_ - roundStartPauses_,
                  residentMiB()));
  ++round_;
  roundStartResult_ = static_cast<int>(results_.size());
  roundStartRetries_ = retries_;
  roundStartContinues_ = continues_;
  roundStartPauses_ = pauses_;
}

void Autoplay::tick() {
  Scene* scene = engine_.scene();
  if (!scene) return finish("no scene is running");
  if (scene != scene_ || scene->name() != sceneName_) enter(*scene);
  // Unscaled, so that a screen frozen at time scale 0 (a door panel nobody solves) times out too.
  if (engine_.clock().unscaledTime - unscaledEnteredAt_ > options_.sceneTimeout)
    return finish(fmt::format("stuck in \"{}\" for {:.0f} s", sceneName_, options_.sceneTimeout));
  for (const ScreenRow& row : kScreens)
    if (row.scene == sceneName_) return (this->*row.act)(*scene);
  // A screen the bot does not know: leave it alone; the timeout ends the run if nothing changes.
}

void Autoplay::enter(Scene& scene) {
  scene_ = &scene;
  sceneName_ = scene.name();
  enteredAt_ = engine_.clock().time;
  unscaledEnteredAt_ = engine_.clock().unscaledTime;
  nextActionAt_ = unscaledEnteredAt_ + kSettleSeconds;
  tapped_ = false;
  recorded_ = false;
  input() = PlayerInput{};
  countPilot();
  if (sceneName_ == "GamePlay" || sceneName_ == "GamePlay2") {
    ++tries_;
    MissionPilot::Options pilot = options_.pilot;
    if (options_.soak) {
      pilot.pauseOnce = true;
      pilot.dieFirst = tries_ == 1 && next_ % kSoakDeathEvery == 0;
    }
    pilot_ = MissionPilot(pilot);
    missionStartedAt_ = engine_.clock().time;
    countdown_ = 0;
  }
}

bool Autoplay::tapOnce(Scene& scene, std::string_view method, std::optional<int32_t> arg) {
  if (tapped_ || engine_.clock().unscaledTime < nextActionAt_) return false;
  nextActionAt_ = engine_.clock().unscaledTime + 0.1;
  if (Button* b = pressableCalling(scene, method, arg)) return tapped_ = tap(engine_, *b);
  // Something covers it, or it is not there yet: tap a cover away if there is one.
  for (std::string_view dismiss : kDismissers)
    if (Button* cover = pressableCalling(scene, dismiss)) {
      tap(engine_, *cover);
      break;
    }
  return false;
}

void Autoplay::mainMenu(Scene& scene) { tapOnce(scene, "play"); }

int Autoplay::bestAffordableSlot() const {
  int32_t cash = engine_.store().readInt(keys::kGrandTotal);
  int best = 0;
  for (int k = keys::kFirstBoughtGun; k <= keys::kLastGun; ++k)
    if ((gunOwned(engine_.store(), k) || kWeapons[k].price <= cash) &&
        kWeapons[k].botPreference > kWeapons[best].botPreference)
      best = k;
  return best;
}

int Autoplay::bestOwnedSlot() const {
  int best = 0;
  for (int k = keys::kFirstBoughtGun; k <= keys::kLastGun; ++k)
    if (gunOwned(engine_.store(), k) && kWeapons[k].botPreference > kWeapons[best].botPreference) best = k;
  return best;
}

void Autoplay::garage(Scene& scene) {
  if (tapped_ || engine_.clock().unscaledTime < nextActionAt_) return;
  int slot = bestAffordableSlot();
  // A purchase is seen in the next frames: the slot owned, the cash lower by what it cost.
  if (buying_ != 0 && gunOwned(engine_.store(), buying_)) {
    spent_ += cashBeforeBuy_ - engine_.store().readInt(keys::kGrandTotal);
    buying_ = 0;
  }
  bool owned = gunOwned(engine_.store(), slot);
  // The slot's page first: the select button of the page showing tells where the garage is.
  Button* select = pressableCalling(scene, "level_start", slot);
  Button* buy = owned ? nullptr : pressableCalling(scene, kWeapons[slot].purchase);
  if (!(owned ? select : buy)) {
    int page = -1;
    for (int k = 0; k <= keys::kLastGun && page < 0; ++k)
      if (!buttonsCalling(scene, "level_start", k).empty()) page = k;
    std::string turn = page < slot ? fmt::format("right{}", page + 1) : fmt::format("left{}", page);
    nextActionAt_ = engine_.clock().unscaledTime + 0.1;
    if (Button* arrow = pressableCalling(scene, turn)) tap(engine_, *arrow);
    else if (Button* cover = pressableCalling(scene, "popupclose")) tap(engine_, *cover);
    return;
  }
  nextActionAt_ = engine_.clock().unscaledTime + 0.1;
  if (!owned) {
    cashBeforeBuy_ = engine_.store().readInt(keys::kGrandTotal);
    buying_ = slot;
    tap(engine_, *buy);
    return;
  }
  tapped_ = tap(engine_, *select);
}

void Autoplay::levelSelection(Scene& scene) { tapOnce(scene, launchHandler(next_), launchIndex(next_)); }

void Autoplay::gameplay(Scene& scene) {
  // The countdown the mission gives, read off the mission's clock the first time it is seen running. An intro
  // holds the clock back until the player has control: the mission is timed from then on, as the countdown is.
  if (countdown_ == 0)
    if (GameObject* group = activeMission(scene))
      if (Ref<timescript> clock = group->getInChildren<timescript>()) {
        if (clock->gameObject().activeInHierarchy()) countdown_ = clock->timeLeft + (engine_.clock().time - missionStartedAt_);
        else missionStartedAt_ = engine_.clock().time;
      }
  pilot_.tick(engine_);
}

void Autoplay::complete(Scene& scene) {
  if (!recorded_) {
    recorded_ = true;
    MissionResult r;
    r.mission = next_;
    r.won = true;
    r.tries = tries_;
    r.score = engine_.store().readInt(keys::kTotalScore);
    r.seconds = enteredAt_ - missionStartedAt_;
    r.kills = r.score / kPointsPerKill;
    r.countdown = countdown_;
    const MissionTally& tally = MissionTally::won;
    r.timeLeft = tally.timeLeft;
    r.health = tally.health;
    r.shots = tally.shots;
    r.hits = tally.hits;
    r.stars = tally.stars;
    results_.push_back(r);
    say(fmt::format("mission {}: won, tries {}, score {}, {:.1f} s, kills {}, spare {:.1f} s", r.mission, r.tries,
                    r.score, r.seconds, r.kills, r.spare()));
    ++next_;
    tries_ = 0;
  }
  // The screen banks the score in its first frame; a better weapon in reach is then worth the detour.
  if (engine_.clock().unscaledTime < nextActionAt_) return;
  if (next_ > options_.lastMission) {
    if (options_.rounds > 1) endRound();
    else ++round_;
    if (round_ > options_.rounds) return finish("");
    next_ = options_.firstMission;
  }
  tapOnce(scene, bestAffordableSlot() != bestOwnedSlot() ? "gunshop" : "missions");
}

void Autoplay::gameOver(Scene& scene) {
  if (!recorded_ && tries_ > 0) {
    recorded_ = true;
    double seconds = enteredAt_ - missionStartedAt_;
    if (tries_ >= options_.maxTries) {
      MissionResult r{next_, false, tries_, 0, seconds, 0, countdown_};
      results_.push_back(r);
      say(fmt::format("mission {}: lost, tries {}, score 0, {:.1f} s, kills 0", r.mission, r.tries, r.seconds));
      if (!options_.carryOn)
        return finish(fmt::format("mission {} lost {} times; the missions after it stay locked", next_, tries_));
      if (next_ >= options_.lastMission) return finish("");
      if (next_ < keys::kLastLevel) engine_.store().writeInt(keys::levelKey(next_ + 1), next_ + 1);
      ++next_;
      tries_ = 0;
      return;
    }
    say(fmt::format("autoplay: mission {} lost after {:.1f} s, trying again", next_, seconds));
    ++retries_;  // the try itself is counted when the mission's scene starts again
  }
  tapOnce(scene, "missions");
}

int runHeadless(Engine& engine, float dt, Autoplay::Options options) {
  Autoplay bot(engine, std::move(options));
  bot.start();
  while (!bot.finished() && !engine.quitRequested()) engine.frame(dt);
  return bot.allWon() ? 0 : 1;
}

}  // namespace bs::autoplay
