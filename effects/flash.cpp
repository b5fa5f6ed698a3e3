/*
 * Three chained blends shape the scale each frame, and the light's intensity follows the result.
 */
#include "effects/flash.h"

#include <algorithm>

namespace bs {

void Flash::start() {
  transform().setLocalScale(Vec3::zero());
  pl = get<Light>();
}

void Flash::update() {
  float s = lerp(0, MaxSize, std::min(t, 1.0f));
  s = lerp(s, MaxSize * 0.5f, std::min(t - 1, 1.0f));
  // On the seventh frame with the defaults, t is 1.5 and NowAnm 0.6, so 0.75 becomes 0.3.
  s = lerp(s, 0, NowAnm);
  t = t + 0.25f;
  transform().setLocalScale({s, s, s});
  if (pl) pl->intensity = s * 0.1f;  // the light is optional
  NowAnm = NowAnm + AnimationSpd;
  if (NowAnm > 1) destroy(gameObject());
}

}  // namespace bs
