/*
 * Finds a mission's waypoints in the scene and turns a body's position and facing into the
 * joystick and look input that follows them. routeOf reads the points once, and a RouteWalker
 * built from them keeps the index of the one ahead. That index moves on in steer and nowhere else,
 * so arrived() and remaining() are as fresh as the last steer call.
 */
#include "app/autoplay/route.h"

#include <algorithm>
#include <cmath>

#include "platform/input/seam_units.h"
#include "platform/math/quat.h"
#include "platform/scene/scene.h"

namespace bs::autoplay {

namespace {

float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

std::vector<Vec3> routeOf(const GameObject& missionGroup) {
  std::vector<Vec3> out;
  Ref<GameObject> route = missionGroup.transform().find("Route");
  if (!route) return out;
  for (GameObject* point : route->transform().children()) out.push_back(point->transform().position());
  return out;
}

GameObject* activeMission(const Scene& scene) {
  Ref<GameObject> missions = scene.find("/Missions");
  if (!missions) return nullptr;
  for (GameObject* group : missions->transform().children())
    if (group->activeSelf()) return group;
  return nullptr;
}

// Heights are ignored and the lengths need not match. From (0,0,1) to (1,0,0) cross is 1 and dot
// 0, which gives 90 degrees, a right turn.
float yawBetween(Vec3 from, Vec3 to) {
  float cross = from.z * to.x - from.x * to.z;
  float dot = from.x * to.x + from.z * to.z;
  return std::atan2(cross, dot) * kRadToDeg;
}

float turnOrNone(float degrees) { return std::fabs(degrees) < 1.0f / seam::kLookPerDegree ? 0.0f : degrees; }

// Starting at index 1 makes an empty or one-point route count as arrived at once.
RouteWalker::RouteWalker(std::vector<Vec3> waypoints) : waypoints_(std::move(waypoints)), next_(1) {}

PlayerInput RouteWalker::steer(const Transform& body, float maxTurn) {
  PlayerInput in;
  Vec3 at = body.position();
  while (!arrived() && horizontalDistance(at, waypoints_[next_]) < kReachedRadius) ++next_;
  if (arrived()) return in;
  float turn = yawBetween(body.forward(), waypoints_[next_] - at);
  // Only the drag is clamped; the walking test below goes by the full angle still to turn.
  in.look.x = turnOrNone(std::clamp(turn, -maxTurn, maxTurn));
  // Walking while still turning cuts corners into the walls; past the last few degrees it walks straight on.
  if (std::fabs(turn) < kWalkWithin) in.move.y = std::fabs(turn) < 10.0f ? 1.0f : 0.5f;
  return in;
}

float RouteWalker::remaining(Vec3 at) const {
  if (arrived()) return 0.0f;
  float sum = horizontalDistance(at, waypoints_[next_]);
  for (std::size_t i = next_ + 1; i < waypoints_.size(); ++i) sum += horizontalDistance(waypoints_[i - 1], waypoints_[i]);
  return sum;
}

}  // namespace bs::autoplay
