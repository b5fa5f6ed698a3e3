/*
 * Moves its object round a level circle about the centre and turns it to face that point each
 * frame.
 */
#include "flow/menu_orbit.h"

#include <cmath>

#include "platform/time/clock.h"

namespace bs {

void MenuOrbit::update() {
  // The wrap keeps the angle small, so a long stay does not cost the float its precision.
  angle = std::fmod(angle + degreesPerSecond * time().deltaTime, 360.0f);
  place();
}

void MenuOrbit::place() {
  Vec3 middle = centre->transform().position();
  float a = angle / 57.2957795f;
  transform().setPosition(middle + Vec3{std::sin(a) * radius, height, std::cos(a) * radius});
  transform().lookAt(middle);
}

}  // namespace bs
