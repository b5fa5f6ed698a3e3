#include "combat/enemy_shooter.h"

#include <string>

#include "combat/feedback.h"
#include "combat/shots.h"
#include "flow/progress.h"
#include "missions/kills.h"
#include "platform/anim/animation.h"
#include "platform/physics/scene/colliders.h"

namespace bs {

void EnemyMultiShooter::start() {
  bulletAudio = get<AudioSource>();
  if (dead_) return;  // killed while dormant
  Enemy = kHitPoints;
  // Both fall due together, at 1, 3, 5 ... seconds.
  invokeRepeating("beamshot", kFirstShot, kShotPeriod);
  invokeRepeating("Fire", kFirstShot, kShotPeriod);
}

// Dormant, started or dead: every player projectile that enters is spent here.
void EnemyMultiShooter::onTriggerEnter(Collider& other) {
  std::optional<int32_t> damage = damageOf(other.gameObject().tag());
  if (!damage) return;
  destroy(other.gameObject());
  bool standing = !dead_;
  Enemy = saturatingSub(Enemy, *damage);
  if (Enemy == 0) die();
  if (!standing) return;  // a body on its way down only absorbs the shot
  Feedback::hit(dead_);
  if (!dead_) enemy->get<Animation>()->play(kHitClip);
}

void EnemyMultiShooter::Fire() {
  fireProjectile(*this, enebullet, bulletSpeed);
  bulletAudio->play();
}

void EnemyMultiShooter::beamshot() {
  enemy->get<Animation>()->play("Standing_Fire_One_Shot");
  fireBeamShot(*this, Shot1, Wave);
}

void EnemyMultiShooter::die() {
  // First of all it stops firing, whatever is missing further on.
  dead_ = true;
  cancelInvoke("beamshot");
  cancelInvoke("Fire");
  destroy(enemy, kBodyRemoval);
  enemy->get<Animation>()->play("Dead_2");
  kills::countKill();
  SetCountText();
  log("Hit");
}

void EnemyMultiShooter::SetCountText() {
  Killcount->text = std::to_string(kills::killcount);
  scoreText->text = std::to_string(kills::score);
  if (kills::score >= row_->revealScore) final->setActive(true);
}

}  // namespace bs
