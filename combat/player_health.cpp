#include "combat/player_health.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/feedback.h"
#include "combat/tags.h"
#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "flow/result_screens.h"
#include "platform/ads/ad_service.h"
#include "platform/engine.h"
#include "platform/time/clock.h"

namespace bs {

void PlayerHealth::start() {
  PH = this;
  showhealth();
  takeLabel->text = ads().present() ? kWatchWords : kContinueWords;
}

void PlayerHealth::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject->tag() != tags::kEnebullet) return;
  destroy(*collision.gameObject);
  // Under the offer (a volley's other shots may land in the very step of the death) and just after a continue the
  // shot is spent and the player untouched.
  if (offer_ != Offer::None || shieldLeft_ > 0) return;
  // The body barely moves against a shot's speed, so the way back along the shot is the contact's velocity: the
  // point it struck says little, as a fast shot is found well inside the body.
  Feedback::wound(collision.relativeVelocity);
  Playerhealth = saturatingSub(Playerhealth, kEnemyShotDamage);
  showhealth();
  log("health");
}

void PlayerHealth::showhealth() {
  setLabel(Playerhealth);
  setBar(Playerhealth);
  if (Playerhealth != 0) return;
  if (!continueOffered(countOccasion(store(), keys::kCont))) {
    engine().setMasterVolume(1);
    Gameover(RunEnd::Killed);
    return;
  }
  engine().setMasterVolume(0);
  cont->setActive(true);
  engine().setTimeScale(0.0f);  // play waits behind the panel, as behind the door's code panel
  offer_ = Offer::Open;
  offerLeft_ = kOfferSeconds;
  showOfferSeconds();
}

// An open offer counts down in the frame's own time, since the game stands still under it, and ends the run when
// the time is up. The shield after a continue counts play: a pause holds it.
void PlayerHealth::update() {
  if (offer_ == Offer::Open) {
    offerLeft_ -= time().unscaledDeltaTime;
    if (offerLeft_ <= 0.0f) {
      endOffer(RunEnd::Killed);  // the continue was not taken
      return;
    }
    showOfferSeconds();
  }
  if (shieldLeft_ > 0) {
    shieldLeft_ = std::max(0.0f, shieldLeft_ - time().deltaTime);
    showShield();
  }
}

void PlayerHealth::showOfferSeconds() { contSeconds->text = std::to_string(static_cast<int>(std::ceil(offerLeft_))); }

void PlayerHealth::showShield() {
  shield->gameObject().setActive(shieldLeft_ > 0);
  shield->text = "PROTECTED " + std::to_string(static_cast<int>(std::ceil(shieldLeft_))) + "s";
}

void PlayerHealth::Gameover(RunEnd why) { GameOver::end(*this, why); }

void PlayerHealth::rewardcall() {
  // A video under way keeps the offer open until it reports; it may report at once.
  if (offer_ == Offer::Open) offer_ = Offer::VideoAsked;
  ads().showRewarded(kContinueReward, &PlayerHealth::rewardCompleted);
  // No service to report a video: nothing would ever come, so the continue is the player's at once.
  if (offer_ == Offer::VideoAsked && !ads().present()) conti();
}

// As the next death would end the run: sound back on, the game-over screen. The death was counted already.
void PlayerHealth::decline() { endOffer(RunEnd::GaveUp); }

void PlayerHealth::endOffer(RunEnd why) {
  offer_ = Offer::None;
  engine().setMasterVolume(1);
  engine().setTimeScale(1.0f);  // the game-over screen runs at normal speed
  Gameover(why);
}

void PlayerHealth::rewardCompleted(int32_t rewardId) {
  if (rewardId == kContinueReward) PH->conti();
}

void PlayerHealth::conti() {
  offer_ = Offer::None;
  cont->setActive(false);
  Playerhealth = kRestoredHealth;
  setBar(Playerhealth);
  setLabel(Playerhealth);
  engine().setMasterVolume(1);
  engine().setTimeScale(1.0f);  // play goes on
  shieldLeft_ = kShieldSeconds;
  showShield();
}

// Never below 0 on screen: a health of -2 is no more use to a player than 0.
void PlayerHealth::setLabel(int32_t health) { Showhealth->text = "Health:" + std::to_string(std::max(health, 0)); }

void PlayerHealth::setBar(int32_t health) {
  currentHealthbar->transform().setLocalScale({static_cast<float>(std::max(health, 0)) / maxHitpoint, 1, 1});
}

}  // namespace bs
