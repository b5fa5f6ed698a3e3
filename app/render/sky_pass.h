#pragma once
// The sky behind the world: a gradient from the haze at the horizon (the colour the fog fades distant shapes into,
// so the far ground melts into it) up to the zenith, and the sun where the world's light comes from, a disc in its
// glow and a soft glare of its light's hue (the only disc in the sky). Drawn after the solid shapes at the far
// plane, so it costs only the pixels nothing covers, and a handful of operations on each.
#include <string>

#include "app/render/gl.h"
#include "app/render/lit_pass.h"
#include "platform/math/math.h"

namespace bs::render {

class SkyPass {
 public:
  bool init(std::string* error);
  ~SkyPass();
  // `halfWidth` and `halfHeight` are the tangents of half the camera's field of view across and up.
  // The sky's colours and the sun are the lighting's (its fog is the horizon).
  void draw(Vec3 right, Vec3 up, Vec3 forward, float halfWidth, float halfHeight, const Lighting& lighting);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint uRight_ = -1, uUp_ = -1, uForward_ = -1, uHorizon_ = -1, uZenith_ = -1, uToSun_ = -1, uSunHue_ = -1;
};

}  // namespace bs::render
