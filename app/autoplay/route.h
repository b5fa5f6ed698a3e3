#pragma once
// A mission's route and the thumb on the joystick that walks it. The route is authored with the mission: the
// children of the mission group's "Route" object, in order, from the start point to the middle of the goal.
#include <cstddef>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"

namespace bs::autoplay {

// The waypoints of `missionGroup`, in walking order; empty when the group has no route.
std::vector<Vec3> routeOf(const GameObject& missionGroup);

// The one active child of the scene's "/Missions" object, or nullptr (not a gameplay scene, or set-up failed).
GameObject* activeMission(const Scene& scene);

// The signed turn, in degrees, that takes the horizontal direction `from` onto `to`; positive turns right.
float yawBetween(Vec3 from, Vec3 to);
// A turn under the game's look unit is left: rounded to a whole unit it would overshoot by as much the other way,
// and the aim would rock by a unit every frame.
float turnOrNone(float degrees);

// Walks waypoint to waypoint: turns towards the next one and walks when it faces it, as a player would with the
// look drag and the joystick. It never places the body.
class RouteWalker {
 public:
  static constexpr float kReachedRadius = 0.6f;   // close enough to turn for the next waypoint
  static constexpr float kMaxTurnPerFrame = 12.0f;  // degrees
  static constexpr float kWalkWithin = 40.0f;     // walk only when facing the waypoint this closely (degrees)

  RouteWalker() = default;
  // The first waypoint is where the mission starts; the walk begins towards the second.
  explicit RouteWalker(std::vector<Vec3> waypoints);

  // This frame's joystick and look drag for a body standing at `body`, turning at most `maxTurn` degrees.
  PlayerInput steer(const Transform& body, float maxTurn = kMaxTurnPerFrame);
  bool arrived() const { return next_ >= waypoints_.size(); }
  std::size_t next() const { return next_; }
  const std::vector<Vec3>& waypoints() const { return waypoints_; }
  // How far the body still has to walk along the route from `at`.
  float remaining(Vec3 at) const;

 private:
  std::vector<Vec3> waypoints_;
  std::size_t next_ = 0;
};

}  // namespace bs::autoplay
