#include "missions/hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "combat/feedback.h"
#include "missions/finish.h"
#include "missions/kills.h"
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
  for (int e = 0; e < kEdges; ++e) flash[e]->setActive(e == flashEdge_ && flashLeft_ > 0);
  flashLeft_ = std::max(flashLeft_ - dt, 0.0f);
  lowHealth->setActive(health->Playerhealth <= kLowHealth);
  showGoal();
}

void Hud::countDown(float& left, float dt, GameObject& shown) {
  shown.setActive(left > 0);
  left = std::max(left - dt, 0.0f);
}

void Hud::showShots(float dt) {
  spread_ = std::min(spread_ + kSpreadPerShot * static_cast<float>(Feedback::shots - shotsSeen_), kMostSpread);
  shotsSeen_ = Feedback::shots;
  placeArms();
  spread_ = std::max(spread_ - kSpreadRecovery * dt, 0.0f);
}

void Hud::placeArms() {
  for (int32_t i = 0; i < arms.size(); ++i) arms[i]->anchoredPosition = kArmOut[i] * (kCrosshairGap + spread_);
}

void Hud::showHits() {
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
  flashEdge_ = edgeOf(view->transform(), Feedback::woundAt);
  flashLeft_ = kFlashSeconds;
  for (int e = 0; e < kEdges; ++e) flash[e]->setActive(e == flashEdge_);
  pain->play();
}

Hud::Edge Hud::edgeOf(const Transform& view, Vec3 at) {
  Vec3 to = at - view.position();
  float ahead = dot(to, view.forward()), aside = dot(to, view.right());
  if (std::fabs(aside) > std::fabs(ahead)) return aside < 0 ? kLeft : kRight;
  return ahead < 0 ? kBehind : kFront;
}

std::string Hud::goalLabel(float metres) { return fmt::format("GOAL {:.0f} m", std::floor(metres)); }

// The marker slides along the top of the view by the goal's bearing, and waits at the edge on the side to turn to
// while the goal is more than 90 degrees off.
void Hud::showGoal() {
  if (!goal_) {
    if (Finish* goal = scene().firstComponent<Finish>([](Finish& f) { return f.gameObject().activeInHierarchy(); }))
      goal_ = goal->gameObject();
    goalMarker->gameObject().setActive(static_cast<bool>(goal_));
    if (!goal_) return;
  }
  const Transform& eye = view->transform();
  Vec3 to = goal_->transform().position() - eye.position();
  float bearing = std::atan2(dot(to, eye.right()), dot(to, eye.forward())) * kDegrees;
  goalMarker->anchoredPosition.x = std::clamp(bearing / 90.0f, -1.0f, 1.0f) * kGoalSpan;
  goalText->text = goalLabel(std::sqrt(to.x * to.x + to.z * to.z));
}

}  // namespace bs
