/*
 * Turns elapsed game time into a distance along straight legs, measuring the path afresh on each
 * step so that points that move are followed.
 */
#include "flow/intro_flight.h"

#include <algorithm>
#include <vector>

#include "platform/time/clock.h"

namespace bs {

void IntroFlight::start() { place(); }

void IntroFlight::update() {
  flown_ = std::min(flown_ + time().deltaTime, seconds);
  place();
}

void IntroFlight::place() {
  std::vector<Vec3> points;
  float total = 0;
  for (int32_t i = 0; i < path.size(); ++i) {
    points.push_back(path[i]->transform().position());
    if (i > 0) total += distance(points[i - 1], points[i]);
  }
  if (points.empty()) return;
  // The length flown so far, walked off leg by leg.
  float left = seconds > 0 ? total * flown_ / seconds : total;
  // Stands when the path has a single point or rounding leaves a remainder past the last leg.
  Vec3 at = points.back();
  for (std::size_t i = 1; i < points.size(); ++i) {
    float leg = distance(points[i - 1], points[i]);
    if (left <= leg) {
      // With legs of 6 and 4 over 10 seconds, second 7 leaves 1, a quarter of the second leg.
      at = points[i - 1] + (points[i] - points[i - 1]) * (leg > 0 ? left / leg : 0.0f);
      break;
    }
    left -= leg;
  }
  transform().setPosition(at);
  transform().lookAt(lookAt->transform().position());
}

}  // namespace bs
