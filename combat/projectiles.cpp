/*
 * Pushes projectiles at their start, ends them on impact and logs trigger contact with enemies.
 */
#include "combat/projectiles.h"

#include "combat/tags.h"

namespace bs {

void BasicBullet::start() { get<Rigidbody>()->addForce(Vec); }

void BasicBullet::onCollisionEnter(const Collision& collision) {
  // The match is exact, so hitting a "Bullet2" still ends it.
  if (collision.gameObject->tag() != tags::kBullet) destroy(gameObject());
}

void Bullet5::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag() == tags::kEnemy) log("enemy");
}

}  // namespace bs
