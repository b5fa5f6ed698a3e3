#pragma once
// Plays the mission of the running gameplay scene as a player would, through the player input and the on-screen
// buttons only: walks the mission's route, stops to shoot the woken soldiers it can see, keys in the code of a
// coded door and takes the continue offer when the health runs out. It never moves an object itself.
// For the soak it can also pause and resume once, and stand in the soldiers' fire until it dies.
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "app/autoplay/route.h"
#include "app/window/aim_assist.h"
#include "combat/enemy_shooter.h"
#include "missions/door_code.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace bs::autoplay {

class MissionPilot {
 public:
  struct Options {
    bool fight = true;            // shoot woken soldiers (the level tests only walk)
    bool walk = true;             // walk the route (a test holds the player still to see a mission lost)
    float shotInterval = 0.15f;   // seconds of game time between two taps on the fire button
    float maxTurnPerFrame = 10.0f;  // degrees of look drag per frame while aiming
    float maxTurnPerSecond = 0.0f;  // above 0: the turn (aiming and walking) is also held to this many degrees a
                                    // second, as a thumb on the screen is
    float reactionSeconds = 0.0f;   // from a soldier coming into sight to the first turn towards it
    float aimErrorDegrees = 0.0f;   // above 0: each shot goes where a hand puts it, up to this far off the soldier,
                                    // fired when the gun looks at that spot rather than when a hit is certain
    bool byMark = false;          // find the way by the HUD's objective mark alone, as a newcomer does, instead
                                  // of walking the route the mission's content gives the bot
    uint32_t handSeed = 21;       // the aim errors' seed (`--seed` picks another)
    bool pauseOnce = false;       // open the pause screen once, a few seconds in, and resume
    bool dieFirst = false;        // hold fire and stand still once soldiers shoot, until the health runs out
    bool touchLook = false;       // its look goes through the aim assist as a finger's drag does
                                  // (app/window/aim_assist.h), and with fire-on-target on, so do those presses
  };

  // The ways the bot plays, by the name `--bot` takes: "perfect" (quick and sure), "human" (a player's reaction,
  // rate of fire, turning speed and aim), "casual" (a newcomer's slower pace, finding the way by the objective
  // mark alone) and "pacifist" (walks the route and never fires).
  static std::optional<Options> style(std::string_view name);

  static constexpr float kReadingDistance = 14.0f;  // metres within which the painted letters can be read
  // Closer than this to a squad it cannot see (up on a catwalk, behind its cover), the mark's follower steps back
  // to where it can.
  static constexpr float kSquadStandOff = 6.0f;

  MissionPilot() = default;
  explicit MissionPilot(Options options) : options_(options), hand_(options.handSeed) {}

  // This frame's decisions; run in the frame's input step, before the player's body moves.
  void tick(Engine& engine);

  bool ready() const { return ready_; }
  const RouteWalker& walker() const { return walker_; }
  int shotsFired() const { return shots_; }
  int doorKeysPressed() const { return doorKeys_; }
  const std::string& codeRead() const { return code_; }
  int continuesAsked() const { return continues_; }
  bool paused() const { return pauseStage_ == PauseStage::Done; }

 private:
  bool begin(Scene& scene);
  EnemyMultiShooter* pickTarget(Scene& scene, Vec3 from, double now);
  bool fight(Engine& engine, Scene& scene, PlayerInput& in);
  // The pause and resume of the soak; true while it holds the frame.
  bool pauseAndResume(Engine& engine, Scene& scene);
  // Reads a code sign the player's head can see from close enough.
  void readSigns(Scene& scene);
  Vec3 eye() const;  // the player's eyes
  // Whether a woken soldier stands in sight of the player, so that standing still gets the player shot.
  bool underFire(Scene& scene) const;
  // This frame's walk: along the route, or towards the objective mark where the player reads it on the screen.
  PlayerInput walkOn(const Engine& engine);
  PlayerInput followMark(const Engine& engine) const;
  bool markSays(std::string_view word) const;  // the objective mark is shown and its words hold `word`

  Options options_;
  bool ready_ = false;
  Ref<GameObject> body_;
  RouteWalker walker_;
  std::vector<Ref<EnemyMultiShooter>> soldiers_;
  std::vector<Ref<Code>> doors_;
  std::vector<Ref<GameObject>> signs_;
  std::string code_;  // read off a code sign once it was in view
  Ref<RectTransform> mark_;  // the HUD's objective mark, where the player sees it
  Ref<Text> markWords_;      // and what it says: what it points at, how far
  Ref<Camera> view_;         // the player's view, to tell how far to turn for a mark off the middle
  Ref<Button> fireButton_;
  Ref<GameObject> muzzle_;
  static constexpr double kGiveUpSeconds = 3.0;    // aiming this long without a clean shot ...
  static constexpr double kPassOverSeconds = 5.0;  // ... leaves the soldier alone for this long
  static constexpr double kStepAwaySeconds = 0.4;  // walking on when the gun is in a wall
  struct PassedOver {
    Ref<EnemyMultiShooter> soldier;
    double until;
  };
  float turnLimit(const Engine& engine) const;  // degrees of look drag this frame
  void rollWobble();  // a fresh error for the next shot
  Vec3 handAim(const Transform& muzzle, Vec3 point);  // where the hand puts the shot, for this target and shot

  // The look path of a finger's drag, for `touchLook`.
  void lookThroughAssist(Engine& engine, PlayerInput& in);
  AimAssist assist_;

  Ref<EnemyMultiShooter> target_;
  std::mt19937 hand_{21};  // the aim's wobble; seeded (Options::handSeed), so that a run plays the same every time
  Vec2 wobble_{};          // this shot's error: degrees off, and the direction of it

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
