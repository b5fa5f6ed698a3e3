#include "app/autoplay/mission_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/autoplay/buttons.h"
#include "app/autoplay/door.h"
#include "app/autoplay/fight.h"
#include "combat/shooting.h"
#include "missions/hud.h"
#include "platform/input/input.h"
#include "platform/physics/scene/first_person.h"
#include "platform/scene/scene.h"

namespace bs::autoplay {

namespace {

GameObject* playerBody(const Scene& scene) {
  FirstPersonBody* body = scene.firstComponent<FirstPersonBody>([](FirstPersonBody&) { return true; });
  return body ? &body->gameObject() : nullptr;
}

// The fire button of the chosen weapon, and the muzzle its shot leaves from.
Button* fireButton(const Scene& scene, GameObject*& muzzle) {
  for (const WeaponRow& w : kWeapons)
    for (Button* b : buttonsCalling(scene, w.fire))
      for (const HandlerBinding& binding : b->onClick)
        if (Component* target = binding.target.get(); target && dynamic_cast<Shooting*>(target)) {
          muzzle = &target->gameObject();
          return b;
        }
  return nullptr;
}

// A human fires once the gun looks this closely at where the hand meant it to.
constexpr float kOnTargetDegrees = 0.5f;

struct StyleRow {
  std::string_view name;
  MissionPilot::Options options;
};
const StyleRow kStyles[] = {
    {"perfect", {}},
    {"human", {.shotInterval = 0.6f, .maxTurnPerSecond = 120.0f, .reactionSeconds = 0.3f, .aimErrorDegrees = 1.0f}},
    {"casual",
     {.shotInterval = 0.8f, .maxTurnPerSecond = 90.0f, .reactionSeconds = 0.5f, .aimErrorDegrees = 2.0f, .byMark = true}},
    {"pacifist", {.fight = false}},
};

float angleBetween(Vec3 a, Vec3 b) {
  float c = dot(normalized(a), normalized(b));
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

std::optional<MissionPilot::Options> MissionPilot::style(std::string_view name) {
  for (const StyleRow& row : kStyles)
    if (row.name == name) return row.options;
  return std::nullopt;
}

float MissionPilot::turnLimit(const Engine& engine) const {
  float limit = options_.maxTurnPerFrame;
  if (options_.maxTurnPerSecond > 0) limit = std::min(limit, options_.maxTurnPerSecond * engine.clock().unscaledDeltaTime);
  return limit;
}

Vec3 MissionPilot::handAim(const Transform& muzzle, Vec3 point) {
  if (options_.aimErrorDegrees <= 0) return point;
  Vec3 way = point - muzzle.position();
  Vec3 right = normalized(cross(way, Vec3::up()));
  Vec3 up = normalized(cross(right, way));
  float off = std::tan(wobble_.x * kDegToRad) * length(way);
  return point + (right * std::cos(wobble_.y) + up * std::sin(wobble_.y)) * off;
}

void MissionPilot::rollWobble() {
  std::uniform_real_distribution<float> off(0.0f, options_.aimErrorDegrees), around(0.0f, 6.2831853f);
  wobble_ = {off(hand_), around(hand_)};
}

bool MissionPilot::begin(Scene& scene) {
  GameObject* group = activeMission(scene);
  GameObject* body = playerBody(scene);
  if (!group || !body || !body->activeInHierarchy()) return false;  // the intro is still running
  GameObject* muzzle = nullptr;
  Button* fire = fireButton(scene, muzzle);
  body_ = body;
  if (options_.byMark) {
    // What the player sees: the mark on the HUD and the view it is drawn over; no route.
    Ref<GameObject> hud = scene.find("/Canvas/Hud");
    if (!hud || !hud->get<Hud>() || !body->transform().find("Head")) return false;
    mark_ = hud->get<Hud>()->goalMarker;
    markWords_ = hud->get<Hud>()->goalText;
    view_ = body->transform().find("Head")->get<Camera>();
  } else {
    walker_ = RouteWalker(routeOf(*group));
  }
  soldiers_ = soldiersIn(*group);
  doors_ = codePanelsIn(*group);
  signs_ = codeSignsIn(*group);
  fireButton_ = fire;
  muzzle_ = muzzle;
  ready_ = true;
  return true;
}

bool MissionPilot::pauseAndResume(Engine& engine, Scene& scene) {
  double now = engine.clock().unscaledTime;
  switch (pauseStage_) {
    case PauseStage::Waiting:
      if (engine.clock().time - readyAt_ < kPauseAfterSeconds) return false;
      if (Button* pause = pressableCalling(scene, "pause"); pause && tap(engine, *pause)) {
        pauseStage_ = PauseStage::Paused;
        pauseStartedAt_ = now;
        return true;
      }
      return false;
    case PauseStage::Paused:
      // The tap lands in the next frame; the resume waits until the pause screen has been up a while.
      if (now - pauseStartedAt_ < kPausedSeconds) return true;
      if (Button* resume = pressableCalling(scene, "continu"); resume && tap(engine, *resume)) pauseStage_ = PauseStage::Done;
      return true;
    case PauseStage::Done: return false;
  }
  return false;
}

void MissionPilot::readSigns(Scene& scene) {
  Ref<GameObject> head = body_->transform().find("Head");
  Vec3 eye = head ? head->transform().position() : body_->transform().position();
  for (const Ref<GameObject>& ref : signs_) {
    GameObject* sign = ref.get();
    if (!sign || !code_.empty()) continue;
    Vec3 at = sign->transform().position();
    // The sign is painted on a wall: the view is clear to a point just off it, towards the eye.
    Vec3 front = at + normalized(eye - at) * 0.1f;
    if (distance(eye, at) < kReadingDistance && clearOfWalls(scene, eye, front)) code_ = codeOnSign(*sign);
  }
}

Vec3 MissionPilot::eye() const {
  Ref<GameObject> head = body_->transform().find("Head");
  return head ? head->transform().position() : body_->transform().position();
}

bool MissionPilot::underFire(Scene& scene) const {
  GameObject* body = body_.get();
  if (!body) return false;
  Vec3 eye = body->transform().position();
  return std::any_of(soldiers_.begin(), soldiers_.end(), [&](const Ref<EnemyMultiShooter>& ref) {
    EnemyMultiShooter* s = ref.get();
    return s && s->enabled() && standing(*s) && inSight(scene, eye, *s);
  });
}

EnemyMultiShooter* MissionPilot::pickTarget(Scene& scene, Vec3 from, double now) {
  // Keep to the soldier being fought while it stands and can be seen, from the gun or from the eyes (turning
  // towards a soldier seen past a corner swings the gun behind the corner for a moment); else the nearest one in
  // sight of the gun.
  if (EnemyMultiShooter* t = target_.get(); t && standing(*t) && (inSight(scene, from, *t) || inSight(scene, eye(), *t)))
    return t;
  std::erase_if(passedOver_, [now](const PassedOver& p) { return p.until <= now || !p.soldier; });
  auto skipped = [this](const EnemyMultiShooter* s) {
    return std::any_of(passedOver_.begin(), passedOver_.end(), [s](const PassedOver& p) { return p.soldier.get() == s; });
  };
  EnemyMultiShooter* best = nullptr;
  float bestDistance = 0;
  for (const Ref<EnemyMultiShooter>& ref : soldiers_) {
    EnemyMultiShooter* s = ref.get();
    if (!s || !standing(*s) || skipped(s)) continue;
    float d = distance(from, aimPoint(*s));
    if ((!best || d < bestDistance) && inSight(scene, from, *s)) {
      best = s;
      bestDistance = d;
    }
  }
  if (best != target_.get()) {
    targetSince_ = now;
    rollWobble();
  }
  target_ = best;
  return best;
}

bool MissionPilot::fight(Engine& engine, Scene& scene, PlayerInput& in) {
  GameObject* muzzle = muzzle_.get();
  Button* fire = fireButton_.get();
  if (!options_.fight || !muzzle || !fire) return false;
  double now = engine.clock().time;
  // With the gun poking into a wall (standing in a gap, say) a shot would die in the wall: walk on a few steps.
  if (now < walkUntil_) return false;
  if (!clearOfWalls(scene, body_->transform().position(), muzzle->transform().position())) {
    walkUntil_ = now + kStepAwaySeconds;
    return false;
  }
  Ref<EnemyMultiShooter> before = target_;
  EnemyMultiShooter* target = pickTarget(scene, muzzle->transform().position(), now);
  // A soldier seen past a corner that the turn towards it hides again: walk on a few steps before looking again,
  // as a player steps round the corner, rather than turning to and fro on the spot.
  if (EnemyMultiShooter* lost = before.get(); lost && lost != target && standing(*lost)) {
    walkUntil_ = now + kStepAwaySeconds;
    target_ = nullptr;
    return false;
  }
  if (!target) return false;
  if (now - targetSince_ < options_.reactionSeconds) return false;  // seen, not yet taken in: it walks on
  const Transform& gun = muzzle->transform();
  Vec3 aim = handAim(gun, shotPoint(scene, gun.position(), *target));
  in.look = aimDrag(gun, aim, turnLimit(engine));
  bool onTarget = options_.aimErrorDegrees > 0
                      ? angleBetween(gun.forward(), aim - gun.position()) < kOnTargetDegrees && inSight(scene, gun.position(), *target)
                      : shotWouldHit(scene, gun, *target);
  if (now >= nextShot_ && onTarget && tap(engine, *fire)) {
    nextShot_ = now + options_.shotInterval;
    lastShotAt_ = now;
    ++shots_;
    rollWobble();
  }
  // A soldier seen but never given a clean shot (a crate or a fallen comrade in the way) is left for a while.
  if (now - std::max(lastShotAt_, targetSince_) > kGiveUpSeconds) {
    passedOver_.push_back({target_, now + kPassOverSeconds});
    target_ = nullptr;
  }
  return true;
}

void MissionPilot::tick(Engine& engine) {
  Scene* scene = engine.scene();
  PlayerInput& in = input();
  in = PlayerInput{};
  if (!scene) return;
  if (!ready_) {
    if (!begin(*scene)) return;
    readyAt_ = engine.clock().time;
  }
  GameObject* body = body_.get();
  if (!body || !body->activeInHierarchy()) return;
  // A coded door: play is frozen until the code is in.
  readSigns(*scene);
  if (Button* key = nextDoorKey(doors_, code_)) {
    if (tap(engine, *key)) ++doorKeys_;
    return;
  }
  if (options_.pauseOnce && pauseAndResume(engine, *scene)) return;
  // Out of health: the continue offer, once, with play frozen under it; a video may take a few seconds.
  if (Button* cont = pressableCalling(*scene, "rewardcall")) {
    if (!askedContinue_ && (askedContinue_ = tap(engine, *cont))) {
      ++continues_;
      options_.dieFirst = false;  // one death is enough: from here on it fights
    }
    return;
  }
  askedContinue_ = false;
  if (engine.timeScale() == 0.0f) return;
  if (options_.dieFirst) {
    if (!underFire(*scene) && options_.walk) in = walkOn(engine);
    return;
  }
  // Once the mark shows the way out, the mark's follower makes for it and leaves the fight behind, as a newcomer
  // told "GOAL" does.
  bool makingForTheWayOut = options_.byMark && markSays("GOAL ");
  if (makingForTheWayOut || !fight(engine, *scene, in))
    if (options_.walk) in = walkOn(engine);
  if (options_.touchLook) lookThroughAssist(engine, in);
}

void MissionPilot::lookThroughAssist(Engine& engine, PlayerInput& in) {
  in.look = assist_.look(engine, in.look);
  Button* fire = fireButton_.get();
  if (fire && heldCadence(*fire) > 0 && assist_.fireDue(engine, heldCadence(*fire)) && tap(engine, *fire)) ++shots_;
}

bool MissionPilot::markSays(std::string_view word) const {
  const RectTransform* mark = mark_.get();
  const Text* words = markWords_.get();
  return mark && words && mark->gameObject().activeInHierarchy() && words->text.find(word) != std::string::npos;
}

PlayerInput MissionPilot::walkOn(const Engine& engine) {
  if (options_.byMark) return followMark(engine);
  // At the route's end with the way out not shown yet, soldiers still stand somewhere: back along the route to
  // find them, and on again.
  if (walker_.arrived() && walker_.waypoints().size() > 1) {
    const std::vector<Vec3>& way = walker_.waypoints();
    walker_ = RouteWalker(std::vector<Vec3>(way.rbegin(), way.rend()));
  }
  return walker_.steer(body_->transform(), turnLimit(engine));
}

// Turns the view until the mark stands in its middle, and walks on while it is near there. A mark at the view's
// edge says only which way to turn; one inside the view says how far, by where it stands.
PlayerInput MissionPilot::followMark(const Engine& engine) const {
  PlayerInput in;
  RectTransform* mark = mark_.get();
  Camera* view = view_.get();
  if (!mark || !view || !mark->gameObject().activeInHierarchy()) return in;  // nothing shown: wait
  float x = mark->anchoredPosition.x;
  float edge = Hud::kReference.x / 2 - Hud::kMarkInset.x;
  float tanHalf = std::tan(view->fieldOfView * 0.5f * kDegToRad) * view->aspect;
  float turn = std::fabs(x) >= edge - 0.5f ? (x < 0 ? -180.0f : 180.0f)
                                           : std::atan(x / (Hud::kReference.x / 2) * tanHalf) * kRadToDeg;
  float limit = turnLimit(engine);
  in.look.x = turnOrNone(std::clamp(turn, -limit, limit));
  if (std::fabs(turn) < RouteWalker::kWalkWithin) in.move.y = std::fabs(turn) < 10.0f ? 1.0f : 0.5f;
  // Fight is not called for here: no soldier is in sight. Right under a squad, back off until one is.
  const std::string& words = markWords_->text;
  std::size_t squad = words.find("SQUAD ");
  if (squad != std::string::npos && std::atof(words.c_str() + squad + 6) < kSquadStandOff) in.move.y = -0.6f;
  return in;
}

}  // namespace bs::autoplay
