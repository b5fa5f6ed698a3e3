/*
 * Finds the standing soldier nearest the crosshair, slows and bends the player's look around it,
 * and says when the fire button is due. look() must come first in a frame: it does the search and
 * stores the target and frame number that fireDue() then relies on. The search runs once a frame,
 * and later looks in that frame work on the stored offset, less the turns already made.
 */
#include "app/window/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/fight.h"
#include "app/autoplay/route.h"
#include "combat/enemy_shooter.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"
#include "platform/physics/scene/first_person.h"
#include "platform/scene/scene.h"

namespace bs {

namespace {

float lengthOf(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float elevation(Vec3 direction) {
  Vec3 d = normalized(direction);
  return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
}

// The player's view: the first-person body's head, which the crosshair is the middle of.
const Transform* viewOf(const Scene& scene) {
  // Without an enabled, active body that has a head there is no view, and look() hands the drag
  // back unchanged.
  FirstPersonBody* body = scene.firstComponent<FirstPersonBody>([](FirstPersonBody& b) {
    return b.enabled() && b.gameObject().activeInHierarchy() && b.head;
  });
  return body ? &body->head->transform() : nullptr;
}

// Half the hit zone's height, in metres: what the crosshair must be within for a shot to land.
float zoneRadius(const EnemyMultiShooter& soldier) {
  Ref<BoxCollider> zone = soldier.gameObject().get<BoxCollider>();
  Vec3 scale = soldier.gameObject().transform().lossyScale();
  // The smaller side of the scaled box counts, so a zone 0.6 wide and 1.8 high gives 0.3 metres,
  // the same as a soldier without a box.
  return zone ? 0.5f * std::min(zone->size.x * std::fabs(scale.x), zone->size.y * std::fabs(scale.y)) : 0.3f;
}

}  // namespace

bool onTarget(const AimTarget& target) { return lengthOf(target.offset) <= target.radius; }

Vec2 assistedLook(Vec2 degrees, const AimTarget& target, Vec2 drift, const AimAssistTuning& tuning) {
  float away = lengthOf(target.offset);
  float reach = target.radius + tuning.margin;
  if (away >= reach) return degrees;
  // 1 over the middle, 0 at the edge of the reach.
  float closeness = 1.0f - away / reach;
  float slow = 1.0f - (1.0f - tuning.slowest) * closeness;
  // With radius 1 and margin 2.5 the reach is 3.5 degrees. At 1.75 degrees away closeness is 0.5,
  // so the look runs at 0.7 of its speed and a quarter of the drift is added.
  Vec2 out = degrees * slow + drift * (tuning.follow * closeness);
  float moved = lengthOf(degrees);
  // The bend grows with the look, so a resting thumb is not pulled. It is capped at the distance
  // left, so the bend alone cannot carry the view past the middle.
  if (moved > 0 && away > 0) out = out + target.offset * (std::min(away, moved * tuning.bend) / away);
  return out;
}

std::optional<AimTarget> AimAssist::nearest(Scene& scene, const Transform& view, Ref<EnemyMultiShooter>* which) const {
  std::optional<AimTarget> best;
  Vec3 from = view.position(), facing = view.forward();
  scene.forEachComponent<EnemyMultiShooter>([&](EnemyMultiShooter& soldier) {
    if (!autoplay::standing(soldier)) return;
    Vec3 way = autoplay::aimPoint(soldier) - from;
    float metres = length(way);
    if (metres <= 0.01f) return;
    AimTarget t{{autoplay::yawBetween(facing, way), elevation(way) - elevation(facing)},
                std::atan(zoneRadius(soldier) / metres) * kRadToDeg};
    float away = std::sqrt(t.offset.x * t.offset.x + t.offset.y * t.offset.y);
    // The cheap tests of angle come before the sight test, so only a soldier that would become the
    // new best is tested for a wall in between.
    if (away >= t.radius + tuning.margin || (best && away >= lengthOf(best->offset))) return;
    if (!autoplay::inSight(scene, from, soldier)) return;  // behind a wall the assist has nothing to hold on to
    best = t;
    *which = soldier;
  });
  return best;
}

Vec2 AimAssist::look(Engine& engine, Vec2 degrees) {
  Scene* scene = engine.scene();
  const Transform* view = scene ? viewOf(*scene) : nullptr;
  if (!engine.controls().aimAssist || !view) {
    reset();
    return degrees;
  }
  Vec2 drift{};
  // Only the first look of a frame sees a drift; a second drag in the same frame gets 0, or the
  // view would follow the same movement twice.
  if (frame_ != engine.clock().frameCount) {
    frame_ = engine.clock().frameCount;
    Ref<EnemyMultiShooter> soldier;
    target_ = nearest(*scene, *view, &soldier);
    // Its drift: how far it moved across the view since the last frame, the player's own look taken off.
    if (target_ && soldier && followed_.soldier.get() == soldier.get()) drift = target_->offset - followed_.offset;
    // Remembering which soldier was followed gives a newly found one no drift in its first frame;
    // the jump from one soldier to another would otherwise count as movement.
    followed_ = {target_ ? soldier : Ref<EnemyMultiShooter>{}, target_ ? target_->offset : Vec2{}};
  }
  if (!target_) return degrees;
  Vec2 out = assistedLook(degrees, *target_, drift, tuning);
  // The turn just made brings the soldier that much nearer the crosshair. Storing the remainder in
  // followed_ too keeps the player's own look out of the next frame's drift.
  target_->offset = target_->offset - out;
  followed_.offset = target_->offset;
  return out;
}

// The frame check refuses a target left from an earlier frame. reset() leaves nextShot_ alone, so
// forgetting the soldier does not shorten the wait for the next shot.
bool AimAssist::fireDue(Engine& engine, float every) {
  if (!engine.controls().fireOnTarget || !target_ || frame_ != engine.clock().frameCount || !onTarget(*target_))
    return false;
  double now = engine.clock().time;
  if (now < nextShot_) return false;
  nextShot_ = now + every;
  return true;
}

}  // namespace bs
