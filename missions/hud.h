#pragma once
// The player's HUD over a mission: it tells what happened, from what the fights count (combat/feedback.h).
//  - the crosshair at the middle of the view, its four arms pushed apart by every shot and drawn back together;
//  - a hit marker and a tick on every hit that costs a standing soldier hit points, a larger marker, a second sound
//    and the kill's points beside the score on a kill;
//  - a red flash at the edge of the view on the side an enemy shot struck from, with a pain sound;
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
  static constexpr float kFlashSeconds = 0.45f;
  static constexpr int32_t kLowHealth = 30;         // at or below, the frame shows
  // The mark keeps this far (reference pixels) inside the view's edges, so its words stay whole on screen.
  static constexpr Vec2 kMarkInset{130.0f, 60.0f};
  static constexpr Vec2 kReference{1280.0f, 720.0f};  // the HUD canvas's reference size
  static constexpr float kMarkLift = 44.0f;            // reference pixels the mark hangs above the place it marks
  static constexpr float kEdgeHeight = 150.0f;         // reference pixels above the middle, at a side edge

  // The edges of the view, in the order of `flash`.
  enum Edge { kLeft, kRight, kFront, kBehind, kEdges };

  Array<Ref<RectTransform>> arms;  // the crosshair: up, down, left, right
  Ref<GameObject> hitMarker;
  Ref<GameObject> killMarker;
  Ref<Text> killPoints;            // beside the score: "+50"
  Array<Ref<GameObject>> flash;    // left, right, top (a shot from the front), bottom (from behind)
  Ref<GameObject> lowHealth;
  Ref<RectTransform> goalMarker;   // the objective mark, anchored at the middle of the view
  Ref<Text> goalText;              // its words: what it points at and how far
  Ref<GameObject> view;            // the player's head: where the player looks from
  Ref<PlayerHealth> health;
  Ref<AudioSource> tick, killTick, pain;

  void start() override;
  void update() override;

  // Where a shot that struck at `at` came from, seen from `view` (its position and its forward and right axes).
  static Edge edgeOf(const Transform& view, Vec3 at);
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
        .field("flash", &Hud::flash)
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
  float hitLeft_ = 0, killLeft_ = 0, pointsLeft_ = 0, flashLeft_ = 0;
  Edge flashEdge_ = kFront;
};

}  // namespace bs
