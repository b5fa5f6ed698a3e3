#pragma once
// The player's health, on the player's body: 2 points per enemy projectile that strikes it, shown as
// "Health:<n>" and as a bar, neither below 0 (the value itself goes on down, so that an odd starting health still
// passes 0 without a death). When health lands on exactly 0 the death count "cont" decides, alternating over the
// life of the installation: deaths 1, 3, 5 ... offer a continue (the game goes silent and the continue panel
// shows), deaths 2, 4, 6 ... end the run. The offer freezes play as the door's code panel does: no hits, no clock,
// no shots behind it. It is not open for ever: declined on the panel, or left unanswered for 10 seconds (counted
// down on the panel in the frame's own time, the game being frozen), it ends the run as the next death would.
// Taken, it asks the ad service for a rewarded video and waits for it; where no service can report one, the
// continue is granted at once. After a continue the player is shielded for 2 seconds of play: hits do nothing,
// and the HUD says so.
#include <cstdint>

#include "flow/result_screens.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

class PlayerHealth : public Component {
 public:
  // The player's health of the running gameplay scene; the rewarded video's completion reaches conti through it.
  inline static Ref<PlayerHealth> PH;
  // The reward identifier of the continue.
  static constexpr int32_t kContinueReward = 0;
  static constexpr int32_t kEnemyShotDamage = 2;
  static constexpr int32_t kRestoredHealth = 100;
  static constexpr float kOfferSeconds = 10.0f;   // to take the continue, in the frame's unscaled time
  static constexpr float kShieldSeconds = 2.0f;   // after a continue, in game time
  // What the button that takes the continue says: a video only where an ad service can show one.
  static constexpr char kWatchWords[] = "WATCH A VIDEO";
  static constexpr char kContinueWords[] = "CONTINUE";

  Ref<GameObject> cont;          // the continue panel, held inactive by the scene
  Ref<Image> currentHealthbar;   // its horizontal scale shows health
  int32_t Playerhealth = 100;
  Ref<Text> Showhealth;
  Ref<Text> contSeconds;         // on the continue panel: the whole seconds left to take it
  Ref<Text> shield;              // on the HUD, shown while hits do nothing after a continue: the seconds left
  Ref<Text> takeLabel;           // the words on the panel's button that takes the continue

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;
  // The continue panel's button: asks for the rewarded video.
  void rewardcall();
  // The video was watched: full health and sound again.
  void conti();
  // The continue panel's other button: no continue, the run ends.
  void decline();

  // What the ad service's completion does: the continue, for the continue's reward.
  static void rewardCompleted(int32_t rewardId);
  // Back to a fresh process (tests).
  static void resetStatics() { PH = nullptr; }

  static void describe(TypeBuilder<PlayerHealth>& t) {
    t.field("cont", &PlayerHealth::cont)
        .field("currentHealthbar", &PlayerHealth::currentHealthbar)
        .field("Playerhealth", &PlayerHealth::Playerhealth)
        .field("Showhealth", &PlayerHealth::Showhealth)
        .field("contSeconds", &PlayerHealth::contSeconds)
        .field("shield", &PlayerHealth::shield)
        .field("takeLabel", &PlayerHealth::takeLabel);
    t.method("rewardcall", &PlayerHealth::rewardcall)
        .method("conti", &PlayerHealth::conti)
        .method("decline", &PlayerHealth::decline);
  }

 private:
  void showhealth();
  void Gameover(RunEnd why);
  void endOffer(RunEnd why);
  void setBar(int32_t health);
  void setLabel(int32_t health);
  void showOfferSeconds();
  void showShield();

  float maxHitpoint = 100;  // the health that fills the bar
  enum class Offer { None, Open, VideoAsked };
  Offer offer_ = Offer::None;
  float offerLeft_ = 0;   // seconds, while the offer is open
  float shieldLeft_ = 0;  // seconds of play in which hits do nothing
};

}  // namespace bs
