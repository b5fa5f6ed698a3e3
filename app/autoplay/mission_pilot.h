#pragma once
// Plays the mission of the running gameplay scene as a player would, through the player input and the on-screen
// buttons only: walks the mission's route, stops to shoot the woken soldiers it can see, keys in the code of a
// coded door and takes the continue offer when the health runs out. It never moves an object itself.
// For the soak it can also pause and resume once, and stand in the soldiers' fire until it dies.
#include <vector>

#include "app/autoplay/route.h"
#include "combat/enemy_shooter.h"
#include "missions/door_code.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace bs::autoplay {

class MissionPilot {
 public:
  struct Options {
    bool fight = true;            // shoot woken soldiers (the level tests only walk)
    bool walk = true;             // walk the route (a test holds the player still to see a mission lost)
    float shotInterval = 0.15f;   // seconds of game time between two taps on the fire button
    float maxTurnPerFrame = 10.0f;  // degrees of look drag per frame while aiming
    bool pauseOnce = false;       // open the pause screen once, a few seconds in, and resume
    bool dieFirst = false;        // hold fire and stand still once soldiers shoot, until the health runs out
  };

  MissionPilot() = default;
  explicit MissionPilot(Options options) : options_(options) {}

  // This frame's decisions; run in the frame's input step, before the player's body moves.
  void tick(Engine& engine);

  bool ready() const { return ready_; }
  const RouteWalker& walker() const { return walker_; }
  int shotsFired() const { return shots_; }
  int doorKeysPressed() const { return doorKeys_; }
  int continuesAsked() const { return continues_; }
  bool paused() const { return pauseStage_ == PauseStage::Done; }

 private:
  bool begin(Scene& scene);
  EnemyMultiShooter* pickTarget(Scene& scene, Vec3 from, double now);
  bool fight(Engine& engine, Scene& scene, PlayerInput& in);
  // The pause and resume of the soak; true while it holds the frame.
  bool pauseAndResume(Engine& engine, Scene& scene);
  // Whether a woken soldier stands in sight of the player, so that standing still gets the player shot.
  bool underFire(Scene& scene) const;

  Options options_;
  bool ready_ = false;
  Ref<GameObject> body_;
  RouteWalker walker_;
  std::vector<Ref<EnemyMultiShooter>> soldiers_;
  std::vector<Ref<Code>> doors_;
  Ref<Button> fireButton_;
  Ref<GameObject> muzzle_;
  static constexpr double kGiveUpSeconds = 3.0;    // aiming this long without a clean shot ...
  static constexpr double kPassOverSeconds = 5.0;  // ... leaves the soldier alone for this long
  static constexpr double kStepAwaySeconds = 0.4;  // walking on when the gun is in a wall
  struct PassedOver {
    Ref<EnemyMultiShooter> soldier;
    double until;
  };
  Ref<EnemyMultiShooter> target_;
  double targetSince_ = 0;
  double lastShotAt_ = 0;
  double walkUntil_ = 0;
  std::vector<PassedOver> passedOver_;
  double nextShot_ = 0;
  bool askedContinue_ = false;
  enum class PauseStage { Waiting, Paused, Done };
  PauseStage pauseStage_ = PauseStage::Waiting;
  double pauseStartedAt_ = 0;  // unscaled
  double readyAt_ = 0;
  static constexpr double kPauseAfterSeconds = 2.0;  // of play, before the soak's pause
  static constexpr double kPausedSeconds = 0.5;      // unscaled, on the pause screen
  int continues_ = 0;
  int shots_ = 0;
  int doorKeys_ = 0;
};

}  // namespace bs::autoplay
