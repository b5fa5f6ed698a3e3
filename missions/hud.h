#pragma once
// The player's HUD over a mission: it tells what happened, from what the fights count (combat/feedback.h).
//  - the crosshair at the middle of the view, its four arms pushed apart by every shot and drawn back together;
//  - a hit marker and a tick on every hit that costs a standing soldier hit points, a larger marker, a second sound
//    and the kill's points beside the score on a kill;
//  - a short red arc around the crosshair on the side an enemy shot struck from (ahead: above it, behind: below
//    it), with a pain sound; it keeps near the middle, clear of the corners' numbers;
//  - a red frame around the view while health is low;
//  - the objective mark (missions/objective.h): over the place the mission leads to next while it is in view, at
//    the view's edge towards it while it is not, with what it is and how far.
#include <cstdint>

#include "combat/player_health.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class Objective;

class Hud : public Component {
 public:
  static constexpr float kCrosshairGap = 10.0f;     // reference pixels from the middle to each arm, at rest
  static constexpr float kSpreadPerShot = 7.0f;     // each shot pushes the arms this much further out
  static constexpr float kMostSpread = 28.0f;
  static constexpr float kSpreadRecovery = 70.0f;   // reference pixels a second back towards the rest
  static constexpr float kHitMarkerSeconds = 0.25f;
  static constexpr float kKillMarkerSeconds = 0.45f;
  static constexpr float kKillPointsSeconds = 1.2f;
  static constexpr float kArcSeconds = 0.8f;
  static constexpr float kArcRadius = 66.0f;        // reference pixels from the middle: outside the widest crosshair
  static constexpr float kArcSpan = 60.0f;          // degrees the arc covers, centred on where the shot came from
  static constexpr int32_t kLowHealth = 30;         // at or below, the frame shows
  // The mark keeps this far (reference pixels) inside the view's edges, so its words stay whole on screen.
  static constexpr Vec2 kMarkInset{130.0f, 60.0f};
  static constexpr Vec2 kReference{1280.0f, 720.0f};  // the HUD canvas's reference size
  static constexpr float kMarkLift = 44.0f;            // reference pixels the mark hangs above the place it marks
  static constexpr float kEdgeHeight = 150.0f;         // reference pixels above the middle, at a side edge

  Array<Ref<RectTransform>> arms;  // the crosshair: up, down, left, right
  Ref<GameObject> hitMarker;
  Ref<GameObject> killMarker;
  Ref<Text> killPoints;            // beside the score: "+50"
  Ref<GameObject> damageArc;          // shown while the last wound's arc lasts
  Array<Ref<RectTransform>> arcDots;  // the arc's pieces, laid along it from one end to the other
  Ref<GameObject> lowHealth;
  Ref<RectTransform> goalMarker;   // the objective mark, anchored at the middle of the view
  Ref<Text> goalText;              // its words: what it points at and how far
  Ref<GameObject> view;            // the player's head: where the player looks from
  Ref<PlayerHealth> health;
  Ref<AudioSource> tick, killTick, pain;

  void start() override;
  void update() override;

  // Where a shot that came from the way `from` (world axes) came from, seen from `view` (its forward and right
  // axes): in degrees clockwise from straight ahead, as a compass reads (90 right, 180 or -180 behind, -90 left).
  static float bearingOf(const Transform& view, Vec3 from);
  // Where the arc's piece `i` of `n` stands for a shot from `bearing`, in reference pixels from the middle (y up).
  static Vec2 arcPieceAt(float bearing, int32_t i, int32_t n);
  // Where the mark stands for a point at `to` from the eye (the view's axes, its vertical field of view in degrees
  // and its width over height), in reference pixels from the middle of the view; `inView` says whether the point
  // itself is in the picture (else the mark waits at the edge on its side).
  static Vec2 markAt(const Transform& eye, Vec3 to, float fieldOfView, float aspect, bool& inView);
  // Draws the objective mark for the mission's objective, which calls it once a frame after the player's body has
  // moved and turned, so that the mark stands where the place is in this frame's picture.
  void showObjective(const Objective& objective);

  static void describe(TypeBuilder<Hud>& t) {
    t.field("arms", &Hud::arms)
        .field("hitMarker", &Hud::hitMarker)
        .field("killMarker", &Hud::killMarker)
        .field("killPoints", &Hud::killPoints)
        .field("damageArc", &Hud::damageArc)
        .field("arcDots", &Hud::arcDots)
        .field("lowHealth", &Hud::lowHealth)
        .field("goalMarker", &Hud::goalMarker)
        .field("goalText", &Hud::goalText)
        .field("view", &Hud::view)
        .field("health", &Hud::health)
        .field("tick", &Hud::tick)
        .field("killTick", &Hud::killTick)
        .field("pain", &Hud::pain);
  }

 private:
  void placeArms();
  void showShots(float dt);
  void showHits();
  void showWounds();
  static void countDown(float& left, float dt, GameObject& shown);

  int32_t shotsSeen_ = 0, hitsSeen_ = 0, killsSeen_ = 0, woundsSeen_ = 0;
  float spread_ = 0;
  float hitLeft_ = 0, killLeft_ = 0, pointsLeft_ = 0, arcLeft_ = 0;
};

}  // namespace bs
