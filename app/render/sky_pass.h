#pragma once
// The sky behind the world: the camera's background colour (which the fog fades distant shapes into) and the sun
// where the world's light comes from, a disc in a soft glare. Drawn after the solid shapes at the far plane, so it
// costs only the pixels nothing covers.
#include <string>

#include "app/render/gl.h"
#include "platform/math/math.h"

namespace bs::render {

class SkyPass {
 public:
  bool init(std::string* error);
  ~SkyPass();
  // `halfWidth` and `halfHeight` are the tangents of half the camera's field of view across and up.
  void draw(Vec3 right, Vec3 up, Vec3 forward, float halfWidth, float halfHeight, Color horizon, Vec3 toSun);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint uRight_ = -1, uUp_ = -1, uForward_ = -1, uHorizon_ = -1, uToSun_ = -1;
};

}  // namespace bs::render
