#pragma once
// Aim assist for a finger's look drag and a pad's look stick (never the mouse): while the crosshair crosses a
// standing soldier the look slows and a little of it bends towards the soldier's middle, and while it stays on one
// the view follows the soldier's drift across the picture (the player walking past, the soldier turning) a little.
// Optionally the fire button is pressed for the player, at the weapon's own cadence (its row in combat/weapons.h),
// while the crosshair rests on a soldier. It adds no rule: the view turns as a drag would turn it, and a shot is a
// press of the same fire button a finger presses, through its handlers.
//
// The bot's look goes through the same object (`--aim-assist on`), so that what the assist changes is measured on
// the same numbers a finger's drag meets.
#include <cstdint>
#include <optional>

#include "platform/math/vec.h"
#include "platform/scene/handle.h"

namespace bs {

class Engine;
class Scene;
class Transform;
class EnemyMultiShooter;

// A soldier as the crosshair sees it: degrees from the crosshair to its middle (x right, y up) and its angular
// radius (half the hit zone's height at its distance).
struct AimTarget {
  Vec2 offset{};
  float radius = 0;
};

struct AimAssistTuning {
  float margin = 2.5f;    // degrees beyond a soldier's own radius in which the assist acts
  float slowest = 0.4f;   // the look's speed over a soldier's middle, against 1 outside the reach
  float bend = 0.3f;      // the part of the look's length that bends towards the middle
  float follow = 0.5f;    // the part of a soldier's drift the view follows
};

// The look `degrees` (x right, y up, this frame) turned as the assist turns it with `target` under the crosshair
// and the target's `drift` since the last frame (degrees its offset moved without the player's look).
Vec2 assistedLook(Vec2 degrees, const AimTarget& target, Vec2 drift, const AimAssistTuning& tuning = {});
// Whether the crosshair is on the soldier (within its radius).
bool onTarget(const AimTarget& target);

class AimAssist {
 public:
  // A look from a finger or a pad (after the look speed), assisted when the controls say so. Called as the look
  // comes, any number of times a frame, and once a frame in play with a look of 0 (a resting thumb still follows):
  // the soldier is found and its drift taken once a frame, at the first call.
  Vec2 look(Engine& engine, Vec2 degrees);
  // Whether the fire button should be pressed now for fire-on-target: the controls ask for it, the crosshair rests
  // on a soldier and the weapon's cadence (`every` seconds of game time) allows another shot.
  bool fireDue(Engine& engine, float every);
  // Forgets the soldier followed (a new scene, a pause).
  void reset() {
    followed_ = {};
    target_.reset();
    frame_ = -1;
  }

  AimAssistTuning tuning;

 private:
  struct Followed {
    Ref<EnemyMultiShooter> soldier;
    Vec2 offset{};  // where it stood after the last frame's look
  };
  // The standing soldier in sight nearest the crosshair, within the assist's reach.
  std::optional<AimTarget> nearest(Scene& scene, const Transform& view, Ref<EnemyMultiShooter>* which) const;

  Followed followed_;
  std::optional<AimTarget> target_;  // this frame's, its offset less the looks taken since
  int64_t frame_ = -1;               // the frame it was found in
  double nextShot_ = 0;
};

}  // namespace bs
