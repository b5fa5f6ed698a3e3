#pragma once
// The sky over a place and the sun's light on it: a gradient from the haze at the horizon, which the fog fades
// distant shapes into, up to the zenith, and the sun where the light comes from. A place's content sets them (a
// base at dusk has a low warm sun under a darker zenith). The renderer takes the first enabled one on an active
// object; without one, the sky is the main camera's background colour all over, under the midday sun below.
#include "platform/scene/game_object.h"

namespace bs {

class Sky : public Component {
 public:
  Color horizon{0.62f, 0.74f, 0.86f, 1.0f};  // the haze at and below the horizon, and the fog's colour
  Color zenith{0.24f, 0.44f, 0.78f, 1.0f};   // straight up
  Vec3 toSun{-0.35f, 0.8f, -0.5f};            // the way to the sun from anywhere, any length
  Color sun{0.62f, 0.6f, 0.55f, 1.0f};        // its light on a face turned to it; the disc and glare take its hue
  Color ambient{0.42f, 0.44f, 0.5f, 1.0f};    // the light from all round, in shadow too
  float fogDensity = 0.004f;                  // per metre: the share of a shape's colour the haze takes grows with it

  static void describe(TypeBuilder<Sky>& t) {
    t.field("horizon", &Sky::horizon)
        .field("zenith", &Sky::zenith)
        .field("toSun", &Sky::toSun)
        .field("sun", &Sky::sun)
        .field("ambient", &Sky::ambient)
        .field("fogDensity", &Sky::fogDensity);
  }
};

}  // namespace bs
