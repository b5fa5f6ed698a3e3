#pragma once
// The player's health, on the player's body: 2 points per enemy projectile that strikes it, shown as
// "Health:<n>" and as a bar. When health lands on exactly 0 the death count "cont" decides, alternating over the
// life of the installation: deaths 1, 3, 5 ... offer a continue for a rewarded video (the game goes silent and the
// continue panel shows), deaths 2, 4, 6 ... end the run. Below 0 is not a death: hits taken while the panel is up
// only lower health further, until a continue restores it. The offer is not open for ever: declined on the panel, or
// left unanswered for 10 seconds of play (counted down on the panel), it ends the run as the next death would. Once
// the video is asked for, the offer waits for it.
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
  static constexpr float kOfferSeconds = 10.0f;  // to take the continue, in game time

  Ref<GameObject> cont;          // the continue panel, held inactive by the scene
  Ref<Image> currentHealthbar;   // its horizontal scale shows health
  int32_t Playerhealth = 100;
  Ref<Text> Showhealth;
  Ref<Text> contSeconds;         // on the continue panel: the whole seconds left to take it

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
        .field("contSeconds", &PlayerHealth::contSeconds);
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

  float maxHitpoint = 100;  // the health that fills the bar
  enum class Offer { None, Open, VideoAsked };
  Offer offer_ = Offer::None;
  float offerLeft_ = 0;  // seconds, while the offer is open
};

}  // namespace bs
