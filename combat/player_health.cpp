#include "combat/player_health.h"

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
}

void PlayerHealth::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject->tag() != tags::kEnebullet) return;
  destroy(*collision.gameObject);
  Feedback::wound(collision.gameObject->transform().position());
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
  cont->setActive(true);  // play goes on behind the panel
  offer_ = Offer::Open;
  offerLeft_ = kOfferSeconds;
  showOfferSeconds();
}

// An open offer counts down in game time (a pause holds it) and ends the run when the time is up.
void PlayerHealth::update() {
  if (offer_ != Offer::Open) return;
  offerLeft_ -= time().deltaTime;
  if (offerLeft_ <= 0.0f) {
    endOffer(RunEnd::Killed);  // the continue was not taken
    return;
  }
  showOfferSeconds();
}

void PlayerHealth::showOfferSeconds() { contSeconds->text = std::to_string(static_cast<int>(std::ceil(offerLeft_))); }

void PlayerHealth::Gameover(RunEnd why) { GameOver::end(*this, why); }

void PlayerHealth::rewardcall() {
  // A video under way keeps the offer open until it reports; it may report at once.
  if (offer_ == Offer::Open) offer_ = Offer::VideoAsked;
  ads().showRewarded(kContinueReward, &PlayerHealth::rewardCompleted);
}

// As the next death would end the run: sound back on, the game-over screen. The death was counted already.
void PlayerHealth::decline() { endOffer(RunEnd::GaveUp); }

void PlayerHealth::endOffer(RunEnd why) {
  offer_ = Offer::None;
  engine().setMasterVolume(1);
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
}

void PlayerHealth::setLabel(int32_t health) { Showhealth->text = "Health:" + std::to_string(health); }

// Not clamped: at 0 the bar has no width, below 0 it turns inside out.
void PlayerHealth::setBar(int32_t health) {
  currentHealthbar->transform().setLocalScale({static_cast<float>(health) / maxHitpoint, 1, 1});
}

}  // namespace bs
