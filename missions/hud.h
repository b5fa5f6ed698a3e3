#pragma once
// The player's HUD over a mission: it tells what happened, from what the fights count (combat/feedback.h).
//  - the crosshair at the middle of the view, its four arms pushed apart by every shot and drawn back together;
//  - a hit marker and a tick on every hit that costs a standing soldier hit points, a larger marker, a second sound
//    and the kill's points beside the score on a kill;
//  - a red flash at the edge of the view on the side an enemy shot struck from, with a pain sound;
//  - a red frame around the view while health is low;
//  - the goal's bearing and distance, along the top of the view.
#include <cstdint>

#include "combat/player_health.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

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
  static constexpr float kGoalSpan = 480.0f;        // reference pixels from the middle to the marker at 90 degrees

  // The edges of the view, in the order of `flash`.
  enum Edge { kLeft, kRight, kFront, kBehind, kEdges };

  Array<Ref<RectTransform>> arms;  // the crosshair: up, down, left, right
  Ref<GameObject> hitMarker;
  Ref<GameObject> killMarker;
  Ref<Text> killPoints;            // beside the score: "+50"
  Array<Ref<GameObject>> flash;    // left, right, top (a shot from the front), bottom (from behind)
  Ref<GameObject> lowHealth;
  Ref<RectTransform> goalMarker;   // its text says how far the goal is
  Ref<Text> goalText;
  Ref<GameObject> view;            // the player's head: where the player looks from
  Ref<PlayerHealth> health;
  Ref<AudioSource> tick, killTick, pain;

  void start() override;
  void update() override;

  // Where a shot that struck at `at` came from, seen from `view` (its position and its forward and right axes).
  static Edge edgeOf(const Transform& view, Vec3 at);
  // The marker's text: the goal's distance in whole metres.
  static std::string goalLabel(float metres);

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
  void showGoal();
  static void countDown(float& left, float dt, GameObject& shown);

  int32_t shotsSeen_ = 0, hitsSeen_ = 0, killsSeen_ = 0, woundsSeen_ = 0;
  float spread_ = 0;
  float hitLeft_ = 0, killLeft_ = 0, pointsLeft_ = 0, flashLeft_ = 0;
  Edge flashEdge_ = kFront;
  Ref<GameObject> goal_;  // the active mission's goal, found once it is there
};

}  // namespace bs
