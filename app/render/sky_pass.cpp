#include "app/render/sky_pass.h"

#include <algorithm>

#include "app/render/shader.h"

namespace bs::render {

namespace {

// One triangle over the whole screen, at the far plane; its corners' view directions are interpolated.
const char* kVertex = R"(#version 300 es
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vDirection = uForward + corner.x * uRight + corner.y * uUp;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uToSun;
uniform vec3 uSunHue;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  // The haze holds near the horizon and gives way to the zenith's colour higher up; below the horizon it is all
  // haze, as the fog makes the far ground.
  vec3 c = mix(uHorizon, uZenith, sqrt(max(d.y, 0.0)));
  float toward = max(dot(d, uToSun), 0.0);
  float glare = toward * toward;
  glare *= glare;
  glare *= glare;  // the eighth power: the sky warms a wide way round the sun
  float glow = glare * glare;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;  // the 256th: the sun's own glow, a few degrees round its disc
  float disc = smoothstep(0.9994, 0.9997, toward);
  c = mix(min(c + uSunHue * (0.25 * glare + 0.7 * glow), vec3(1.0)), mix(uSunHue, vec3(1.0), 0.6), disc);
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

bool SkyPass::init(std::string* error) {
  program_ = buildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uRight_ = glGetUniformLocation(program_, "uRight");
  uUp_ = glGetUniformLocation(program_, "uUp");
  uForward_ = glGetUniformLocation(program_, "uForward");
  uHorizon_ = glGetUniformLocation(program_, "uHorizon");
  uZenith_ = glGetUniformLocation(program_, "uZenith");
  uSunHue_ = glGetUniformLocation(program_, "uSunHue");
  uToSun_ = glGetUniformLocation(program_, "uToSun");
  glGenVertexArrays(1, &vao_);
  return true;
}

SkyPass::~SkyPass() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(Vec3 right, Vec3 up, Vec3 forward, float halfWidth, float halfHeight, const Lighting& lighting) {
  Vec3 r = right * halfWidth, u = up * halfHeight;
  const Color &horizon = lighting.fog, &zenith = lighting.zenith, &sun = lighting.sun;
  Vec3 toSun = lighting.toSun;
  // The disc and the glare take the hue of the sun's light at full brightness: white at midday, orange at dusk.
  float brightest = std::max({sun.r, sun.g, sun.b, 1e-3f});
  glUseProgram(program_);
  glUniform3f(uRight_, r.x, r.y, r.z);
  glUniform3f(uUp_, u.x, u.y, u.z);
  glUniform3f(uForward_, forward.x, forward.y, forward.z);
  glUniform3f(uHorizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(uZenith_, zenith.r, zenith.g, zenith.b);
  glUniform3f(uToSun_, toSun.x, toSun.y, toSun.z);
  glUniform3f(uSunHue_, sun.r / brightest, sun.g / brightest, sun.b / brightest);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace bs::render
