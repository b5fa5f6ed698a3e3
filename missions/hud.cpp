#include "missions/hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "combat/feedback.h"
#include "missions/kills.h"
#include "missions/objective.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"

namespace bs {

namespace {

constexpr float kDegrees = 57.2957795f;
// The crosshair's arms, in the order of `arms`: which way each one is pushed out.
constexpr Vec2 kArmOut[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

}  // namespace

void Hud::start() {
  // What happened before this mission is not news.
  shotsSeen_ = Feedback::shots;
  hitsSeen_ = Feedback::hits;
  killsSeen_ = Feedback::kills;
  woundsSeen_ = Feedback::wounds;
  killPoints->text = fmt::format("+{}", kills::kPointsPerKill);
  placeArms();
}

void Hud::update() {
  float dt = time().deltaTime;
  showShots(dt);
  showHits();
  countDown(hitLeft_, dt, *hitMarker);
  countDown(killLeft_, dt, *killMarker);
  countDown(pointsLeft_, dt, killPoints->gameObject());
  showWounds();
  countDown(arcLeft_, dt, *damageArc);
  lowHealth->setActive(health->Playerhealth <= kLowHealth);
}

// Shows first and subtracts after, so a sign gets its frame even when dt outlasts it: 0.25 left
// with dt 0.3 shows now and hides on the next update.
void Hud::countDown(float& left, float dt, GameObject& shown) {
  shown.setActive(left > 0);
  left = std::max(left - dt, 0.0f);
}

void Hud::showShots(float dt) {
  // Two new shots add 14; five would add 35 but stop at 28, which takes 0.4 s to recover.
  spread_ = std::min(spread_ + kSpreadPerShot * static_cast<float>(Feedback::shots - shotsSeen_), kMostSpread);
  shotsSeen_ = Feedback::shots;
  placeArms();
  spread_ = std::max(spread_ - kSpreadRecovery * dt, 0.0f);
}

void Hud::placeArms() {
  for (int32_t i = 0; i < arms.size(); ++i) arms[i]->anchoredPosition = kArmOut[i] * (kCrosshairGap + spread_);
}

void Hud::showHits() {
  // A kill also swallows the hits counted since the last frame, so the small marker and its tick
  // don't double it.
  if (Feedback::kills != killsSeen_) {
    killsSeen_ = Feedback::kills;
    hitsSeen_ = Feedback::hits;
    killLeft_ = kKillMarkerSeconds;
    pointsLeft_ = kKillPointsSeconds;
    hitLeft_ = 0;
    killTick->play();
  } else if (Feedback::hits != hitsSeen_) {
    hitsSeen_ = Feedback::hits;
    hitLeft_ = kHitMarkerSeconds;
    tick->play();
  }
}

void Hud::showWounds() {
  if (Feedback::wounds == woundsSeen_) return;
  woundsSeen_ = Feedback::wounds;
  float bearing = bearingOf(view->transform(), Feedback::woundFrom);
  for (int32_t i = 0; i < arcDots.size(); ++i) arcDots[i]->anchoredPosition = arcPieceAt(bearing, i, arcDots.size());
  arcLeft_ = kArcSeconds;
  pain->play();
}

float Hud::bearingOf(const Transform& view, Vec3 from) {
  return std::atan2(dot(from, view.right()), dot(from, view.forward())) * kDegrees;
}

Vec2 Hud::arcPieceAt(float bearing, int32_t i, int32_t n) {
  float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f : 0.0f;
  float a = (bearing + along * kArcSpan) / kDegrees;
  // Ahead is up the screen and the right is to its right, so the arc sits on the side to turn to.
  return Vec2{std::sin(a), std::cos(a)} * kArcRadius;
}

Vec2 Hud::markAt(const Transform& eye, Vec3 point, float fieldOfView, float aspect, bool& inView) {
  Vec3 to = point - eye.position();
  float ahead = dot(to, eye.forward()), aside = dot(to, eye.right()), above = dot(to, eye.up());
  float tanHalf = std::tan(fieldOfView * 0.5f / kDegrees);
  Vec2 half = kReference * 0.5f, room = half - kMarkInset;
  if (ahead > 0.05f) {
    // Hung a little above the place, so that it leaves the place itself and the crosshair in sight.
    Vec2 onScreen{aside / ahead / (tanHalf * aspect) * half.x, above / ahead / tanHalf * half.y + kMarkLift};
    inView = std::fabs(onScreen.x) <= room.x && std::fabs(onScreen.y) <= room.y;
    if (inView) return onScreen;
  }
  inView = false;
  // Off the view: at the edge, on the line from the middle towards the point. Behind the eye: at the side edge of
  // the side to turn to (straight behind counts as to the right).
  Vec2 way{aside / (tanHalf * aspect) * half.x, above / tanHalf * half.y};
  if (ahead <= 0.05f) way = {aside < -0.01f * length(to) ? -1.0f : 1.0f, 0.0f};
  float stretch = std::min(way.x != 0 ? room.x / std::fabs(way.x) : 1e9f, way.y != 0 ? room.y / std::fabs(way.y) : 1e9f);
  // At a side edge it stands at one height, under the corners' labels and over the fire buttons.
  Vec2 at = way * stretch;
  if (std::fabs(at.x) >= room.x - 0.5f) at.y = kEdgeHeight;
  return at;
}

void Hud::showObjective(const Objective& objective) {
  goalMarker->gameObject().setActive(objective.shown());
  if (!objective.shown()) return;
  const Transform& eye = view->transform();
  const Camera& camera = *view->get<Camera>();
  Vec3 point = objective.target();
  bool inView = false;
  goalMarker->anchoredPosition = markAt(eye, point, camera.fieldOfView, camera.aspect, inView);
  Vec3 at = eye.position();
  std::string words = Objective::label(objective.kind(), std::hypot(point.x - at.x, point.z - at.z));
  // Off the view the words carry an arrow on the side to turn to.
  if (!inView) words = goalMarker->anchoredPosition.x < 0 ? "< " + words : words + " >";
  goalText->text = words;
}

}  // namespace bs
