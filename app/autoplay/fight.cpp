#include "app/autoplay/fight.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/route.h"
#include "platform/math/quat.h"

namespace bs::autoplay {

namespace {

// Aiming rays pass through the zones, goals and door zones, which sit on "Ignore Raycast".
physics::LayerMask aimMask() { return physics::withoutLayer(physics::kAllLayers, 2); }

void collect(const GameObject& object, std::vector<Ref<EnemyMultiShooter>>& out) {
  for (EnemyMultiShooter* s : object.getAll<EnemyMultiShooter>()) out.emplace_back(s);
  for (GameObject* child : object.transform().children()) collect(*child, out);
}

// The first collider along the ray that is not a projectile in flight (a body, which is gone in a moment).
bool firstFixed(Scene& scene, Vec3 from, Vec3 direction, float reach, RaycastHit& hit) {
  Vec3 dir = normalized(direction);
  for (int skipped = 0; skipped < 8; ++skipped) {
    if (!raycast(scene, from, dir, hit, reach, aimMask())) return false;
    if (!hit.collider->attachedRigidbody()) return true;
    float past = hit.distance + 0.05f;
    from = from + dir * past;
    reach -= past;
    if (reach <= 0) return false;
  }
  return false;
}

bool firstHitIs(Scene& scene, Vec3 from, Vec3 direction, float reach, const EnemyMultiShooter& soldier) {
  RaycastHit hit;
  return firstFixed(scene, from, direction, reach, hit) && partOf(*hit.collider, soldier);
}

// A shot is a ball, not a line: it grazes the top of a crate that a line from the gun clears. Its edge, and a
// little more, must pass too.
constexpr float kShotClearance = 0.1f;  // metres from the shot's axis (the bullets are 0.05 in radius)

// Whether the ball of a shot along `direction` reaches `reach` metres, or the soldier, before anything solid.
bool ballPasses(Scene& scene, Vec3 from, Vec3 direction, float reach, const EnemyMultiShooter& soldier) {
  Vec3 dir = normalized(direction);
  Vec3 side = normalized(cross(dir, Vec3::up()));
  Vec3 up = normalized(cross(side, dir));
  for (Vec3 offset : {side, side * -1.0f, up, up * -1.0f}) {
    RaycastHit hit;
    if (firstFixed(scene, from + offset * kShotClearance, dir, reach, hit) && !partOf(*hit.collider, soldier))
      return false;
  }
  return true;
}

float elevation(Vec3 direction) {
  Vec3 d = normalized(direction);
  return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

std::vector<Ref<EnemyMultiShooter>> soldiersIn(const GameObject& group) {
  std::vector<Ref<EnemyMultiShooter>> out;
  collect(group, out);
  return out;
}

bool standing(const EnemyMultiShooter& soldier) {
  const GameObject& gun = soldier.gameObject();
  return soldier.enabled() && soldier.Enemy > 0 && gun.activeInHierarchy() && !gun.destroyed() && soldier.enemy &&
         !soldier.enemy->destroyed();
}

Vec3 aimPoint(const EnemyMultiShooter& soldier) {
  const GameObject& gun = soldier.gameObject();
  Ref<BoxCollider> zone = gun.get<BoxCollider>();
  return gun.transform().transformPoint(zone ? zone->center : Vec3{});
}

bool partOf(const Collider& collider, const EnemyMultiShooter& soldier) {
  const GameObject& hit = collider.gameObject();
  if (&hit == &soldier.gameObject()) return true;
  GameObject* body = soldier.enemy.get();
  return body && (&hit == body || hit.transform().isChildOf(*body));
}

bool inSight(Scene& scene, Vec3 from, const EnemyMultiShooter& soldier) {
  Vec3 to = aimPoint(soldier) - from;
  return firstHitIs(scene, from, to, length(to) + 1.0f, soldier);
}

Vec3 shotPoint(Scene& scene, Vec3 from, const EnemyMultiShooter& soldier) {
  const GameObject& gun = soldier.gameObject();
  Ref<BoxCollider> zone = gun.get<BoxCollider>();
  Vec3 middle = aimPoint(soldier);
  if (!zone) return middle;
  // From the middle up to the shoulders, a quarter of the zone's height at a time.
  for (float part : {0.0f, 0.25f, 0.5f, 0.75f}) {
    Vec3 point = gun.transform().transformPoint(zone->center + Vec3{0, zone->size.y * 0.5f * part, 0});
    Vec3 way = point - from;
    if (firstHitIs(scene, from, way, length(way) + 1.0f, soldier) && ballPasses(scene, from, way, length(way) - 0.5f, soldier))
      return point;
  }
  return middle;
}

bool shotWouldHit(Scene& scene, const Transform& muzzle, const EnemyMultiShooter& soldier) {
  float toSoldier = distance(muzzle.position(), aimPoint(soldier));
  return firstHitIs(scene, muzzle.position(), muzzle.forward(), toSoldier + 2.0f, soldier) &&
         ballPasses(scene, muzzle.position(), muzzle.forward(), toSoldier - 0.5f, soldier);
}

bool clearOfWalls(Scene& scene, Vec3 head, Vec3 muzzle) {
  RaycastHit hit;
  Vec3 way = muzzle - head;
  return !firstFixed(scene, head, way, length(way), hit);
}

Vec2 aimDrag(const Transform& muzzle, Vec3 point, float maxTurn) {
  Vec3 want = point - muzzle.position();
  Vec3 have = muzzle.forward();
  float yaw = yawBetween(have, want);
  float pitch = elevation(want) - elevation(have);
  // Turned along the straight line to the point, no faster than `maxTurn` in all.
  float turn = std::hypot(yaw, pitch);
  float part = turn > maxTurn ? maxTurn / turn : 1.0f;
  return {turnOrNone(yaw * part), turnOrNone(pitch * part)};
}

}  // namespace bs::autoplay
