#pragma once
// The sky behind the world: a gradient from the haze at the horizon (the colour the fog fades distant shapes into,
// so the far ground melts into it) up to the zenith, and the sun where the world's light comes from, a disc in its
// glow and a soft glare of its light's hue (the only disc in the sky). Drawn after the solid shapes at the far
// plane, so it costs only the pixels nothing covers: the gradient is worked out at the corners of a grid over the
// screen and blended across it, the sun's disc and glow on a small square round it.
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
  // `viewProj` places the sun's square.
  void draw(Vec3 right, Vec3 up, Vec3 forward, float halfWidth, float halfHeight, const Lighting& lighting,
            const Mat4& viewProj);

 private:
  struct Uniforms {
    GLint right = -1, up = -1, forward = -1, cells = -1, horizon = -1, zenith = -1, toSun = -1, sunHue = -1,
          viewProj = -1, eye = -1, across = -1, along = -1;
  };
  GLuint gradient_ = 0, sun_ = 0, vao_ = 0;
  Uniforms gradientUniforms_, sunUniforms_;
};

}  // namespace bs::render
