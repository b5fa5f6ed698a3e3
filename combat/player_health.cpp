#include "combat/player_health.h"

#include <string>

#include "combat/tags.h"
#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "platform/ads/ad_service.h"
#include "platform/engine.h"

namespace bs {

void PlayerHealth::start() {
  PH = this;
  showhealth();
}

void PlayerHealth::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject->tag() != tags::kEnebullet) return;
  destroy(*collision.gameObject);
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
    Gameover();
    return;
  }
  engine().setMasterVolume(0);
  cont->setActive(true);  // play goes on behind the panel
}

void PlayerHealth::Gameover() { loadScene("GameOver"); }

void PlayerHealth::rewardcall() { ads().showRewarded(kContinueReward, &PlayerHealth::rewardCompleted); }

void PlayerHealth::rewardCompleted(int32_t rewardId) {
  if (rewardId == kContinueReward) PH->conti();
}

void PlayerHealth::conti() {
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
