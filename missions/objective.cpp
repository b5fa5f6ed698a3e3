#include "missions/objective.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "missions/finish.h"
#include "platform/physics/scene/colliders.h"
#include "platform/scene/scene.h"

namespace bs {

namespace {

float acrossTheFloor(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

void collect(const GameObject& object, std::vector<Ref<EnemyMultiShooter>>& out) {
  for (EnemyMultiShooter* s : object.getAll<EnemyMultiShooter>()) out.emplace_back(s);
  for (GameObject* child : object.transform().children()) collect(*child, out);
}

bool stands(const Ref<EnemyMultiShooter>& ref) {
  const EnemyMultiShooter* s = ref.get();
  return s && s->Enemy > 0;
}

// Whether a wall, floor or piece of cover stands on the straight line from `from` to `to`. Triggers, soldiers and
// shots in flight are no walls.
bool wallBetween(Scene& scene, Vec3 from, Vec3 to) {
  Vec3 way = to - from;
  float reach = length(way);
  if (reach < 1e-3f) return false;
  Vec3 dir = way / reach;
  for (int skipped = 0; skipped < 16; ++skipped) {
    RaycastHit hit;
    if (!raycast(scene, from, dir, hit, reach)) return false;
    if (hit.collider->isStatic && !hit.collider->isTrigger) return true;
    float past = hit.distance + 0.05f;
    from = from + dir * past;
    reach -= past;
    if (reach <= 0) return false;
  }
  return false;
}

}  // namespace

void Objective::start() {
  legs_.clear();
  sight_.clear();
  for (int32_t i = 0; i < legs.size(); ++i) {
    Leg leg;
    leg.place = legs[i];
    collect(*leg.place, leg.soldiers);
    if (!leg.soldiers.empty()) leg.kind = Kind::Squad;
    else if (leg.place->get<Finish>()) leg.kind = Kind::WayOut;
    leg.point = leg.place->transform().position();
    legs_.push_back(std::move(leg));
    sight_.emplace_back();
  }
  update();
}

bool Objective::reached(const Leg& leg, Vec3 body) {
  return acrossTheFloor(body, leg.point) < kReachedRadius && std::fabs(body.y - leg.point.y) < kReachedHeight;
}

bool Objective::done(const Leg& leg, bool wayOutShown) const {
  switch (leg.kind) {
    case Kind::Walk: return false;  // kept in the leg's `passed`
    case Kind::Squad: return wayOutShown || std::none_of(leg.soldiers.begin(), leg.soldiers.end(), stands);
    case Kind::WayOut: return false;
  }
  return false;
}

void Objective::update() {
  bool wayOutShown = std::any_of(legs_.begin(), legs_.end(), [](const Leg& leg) {
    return leg.kind == Kind::WayOut && leg.place->activeInHierarchy();
  });
  // A point of the walk reached passes every point of the walk before it: a player who cut a corner is not sent
  // back for it. The ones before the current leg are passed already.
  Vec3 body = player->transform().position();
  for (int i = current_; i < legCount(); ++i)
    if (legs_[i].kind == Kind::Walk && reached(legs_[i], body))
      for (int j = 0; j <= i; ++j) legs_[j].passed = legs_[j].passed || legs_[j].kind == Kind::Walk;
  current_ = 0;
  while (current_ < legCount() && (legs_[current_].passed || done(legs_[current_], wayOutShown))) ++current_;
  aim(wayOutShown);
  hud->showObjective(*this);
}

bool Objective::inClearView(int i) {
  // The eye looks over the crouch-high cover: it is a point of the walk at the eye's own height that must be seen.
  Vec3 eye = view->transform().position(), point = legs_[i].point;
  Sight& last = sight_[i];
  if (!last.known || distance(eye, last.from) > kLookAgainAfter)
    last = {eye, !wallBetween(scene(), eye, {point.x, eye.y, point.z}), true};
  return last.clear;
}

Vec3 Objective::squadMiddle(const Leg& leg) const {
  Vec3 sum{};
  int n = 0;
  for (const Ref<EnemyMultiShooter>& s : leg.soldiers)
    if (stands(s)) {
      sum = sum + s->gameObject().transform().position();
      ++n;
    }
  return n ? sum / static_cast<float>(n) : leg.point;
}

void Objective::aim(bool wayOutShown) {
  shown_ = current_ < legCount();
  if (!shown_) return;
  const Leg& leg = legs_[current_];
  kind_ = leg.kind;
  if (leg.kind == Kind::Squad) {
    target_ = squadMiddle(leg);
    return;
  }
  if (leg.kind == Kind::WayOut && !wayOutShown) {
    shown_ = false;
    return;
  }
  target_ = leg.point;
  if (inClearView(current_)) return;
  // Behind a wall from here: back to the last point of the walk that is in clear view, the way the route came.
  for (int i = current_ - 1; i >= 0; --i) {
    if (legs_[i].kind != Kind::Walk) continue;
    if (inClearView(i)) {
      kind_ = Kind::Walk;
      target_ = legs_[i].point;
      return;
    }
  }
}

std::string Objective::label(Kind kind, float metres) {
  static constexpr const char* kWords[] = {"DOOR", "SQUAD", "GOAL"};
  return fmt::format("{} {:.0f} m", kWords[static_cast<int>(kind)], std::floor(metres));
}

}  // namespace bs
