#include "app/render/sky_pass.h"

#include <algorithm>
#include <cmath>

#include "app/render/shader.h"

namespace bs::render {

namespace {

// The sky's colour in a direction: the haze holds near the horizon and gives way to the zenith's colour higher up
// (below the horizon it is all haze, as the fog makes the far ground), and warms a wide way round the sun.
const char* kSkyColour = R"(
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uToSun;
uniform vec3 uSunHue;
vec3 skyColour(vec3 d) {
  vec3 c = mix(uHorizon, uZenith, sqrt(max(d.y, 0.0)));
  float glare = max(dot(d, uToSun), 0.0);
  glare *= glare;
  glare *= glare;
  glare *= glare;  // the eighth power
  return min(c + uSunHue * (0.25 * glare), vec3(1.0));
}
)";

// The gradient: a grid over the screen at the far plane, its colour worked out at the corners (it changes slowly
// enough across a cell to be blended from them), so a pixel of sky costs no more than its colour's blend.
const char* kGradientVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uCells;
out vec3 vColour;
void main() {
  // Two triangles a cell, their corners in this order.
  const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  int cell = gl_VertexID / 6;
  float column = float(cell % int(uCells.x)), row = float(cell / int(uCells.x));
  vec2 at = (vec2(column, row) + corners[gl_VertexID % 6]) / uCells * 2.0 - 1.0;
  vColour = skyColour(normalize(uForward + at.x * uRight + at.y * uUp));
  gl_Position = vec4(at, 1.0, 1.0);
}
)";

const char* kGradientFragment = R"(#version 300 es
precision mediump float;
in vec3 vColour;
out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
)";

// The sun: its disc in its glow, on a square round it over the gradient, where the sky shows.
const char* kSunVertex = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uAcross;
uniform vec3 uAlong;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID & 2) - 1));
  vDirection = uToSun + corner.x * uAcross + corner.y * uAlong;
  vec4 p = uViewProj * vec4(uEye + vDirection, 1.0);
  gl_Position = p.xyww;  // at the far plane, behind everything
}
)";

const char* kSunFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uToSun;
uniform vec3 uSunHue;
out vec4 fragColor;
void main() {
  float toward = max(dot(normalize(vDirection), uToSun), 0.0);
  float glow = toward * toward;
  for (int i = 0; i < 7; ++i) glow *= glow;  // the 256th power: a few degrees round the disc
  float disc = smoothstep(0.9994, 0.9997, toward);
  // Blended as (this) + (the sky) × (1 − disc): the glow adds to the sky, the disc covers it.
  vec3 glowing = uSunHue * (0.7 * glow);
  fragColor = vec4(mix(glowing, mix(uSunHue, vec3(1.0), 0.6), disc), disc);
}
)";

// Cells of the gradient across and up the screen: fine enough that the horizon's quick change reads smooth.
constexpr int kColumns = 16, kRows = 32;
// How far round the sun its glow reaches, as the tangent of the angle (12 degrees, where it is under a colour step).
constexpr float kGlowReach = 0.21f;

}  // namespace

bool SkyPass::init(std::string* error) {
  std::string head = "#version 300 es\n";
  gradient_ = buildProgram((head + kSkyColour + kGradientVertex).c_str(), kGradientFragment, error);
  sun_ = buildProgram(kSunVertex, kSunFragment, error);
  if (!gradient_ || !sun_) return false;
  const std::pair<GLint Uniforms::*, const char*> names[] = {
      {&Uniforms::right, "uRight"},     {&Uniforms::up, "uUp"},         {&Uniforms::forward, "uForward"},
      {&Uniforms::cells, "uCells"},     {&Uniforms::horizon, "uHorizon"}, {&Uniforms::zenith, "uZenith"},
      {&Uniforms::toSun, "uToSun"},     {&Uniforms::sunHue, "uSunHue"}, {&Uniforms::viewProj, "uViewProj"},
      {&Uniforms::eye, "uEye"},         {&Uniforms::across, "uAcross"}, {&Uniforms::along, "uAlong"}};
  for (auto [program, u] : {std::pair{gradient_, &gradientUniforms_}, std::pair{sun_, &sunUniforms_}})
    for (auto [member, name] : names) u->*member = glGetUniformLocation(program, name);
  glGenVertexArrays(1, &vao_);
  return true;
}

SkyPass::~SkyPass() {
  for (GLuint p : {gradient_, sun_})
    if (p) glDeleteProgram(p);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(Vec3 right, Vec3 up, Vec3 forward, float halfWidth, float halfHeight, const Lighting& lighting,
                   const Mat4& viewProj) {
  Vec3 r = right * halfWidth, u = up * halfHeight;
  const Color &horizon = lighting.fog, &zenith = lighting.zenith, &sun = lighting.sun;
  Vec3 toSun = lighting.toSun;
  // The disc and the glare take the hue of the sun's light at full brightness: white at midday, orange at dusk.
  float brightest = std::max({sun.r, sun.g, sun.b, 1e-3f});
  Color hue = sun * (1.0f / brightest);
  glDepthMask(GL_FALSE);
  GLboolean culling = glIsEnabled(GL_CULL_FACE);
  glDisable(GL_CULL_FACE);  // the sun's square faces the eye whichever way round its corners go
  glBindVertexArray(vao_);

  glUseProgram(gradient_);
  glUniform3f(gradientUniforms_.right, r.x, r.y, r.z);
  glUniform3f(gradientUniforms_.up, u.x, u.y, u.z);
  glUniform3f(gradientUniforms_.forward, forward.x, forward.y, forward.z);
  glUniform2f(gradientUniforms_.cells, kColumns, kRows);
  glUniform3f(gradientUniforms_.horizon, horizon.r, horizon.g, horizon.b);
  glUniform3f(gradientUniforms_.zenith, zenith.r, zenith.g, zenith.b);
  glUniform3f(gradientUniforms_.toSun, toSun.x, toSun.y, toSun.z);
  glUniform3f(gradientUniforms_.sunHue, hue.r, hue.g, hue.b);
  glDrawArrays(GL_TRIANGLES, 0, 6 * kColumns * kRows);

  // The sun's square, when the sun is ahead of the eye.
  if (dot(toSun, forward) > -kGlowReach) {
    Vec3 across = normalized(cross(toSun, std::fabs(toSun.y) > 0.99f ? Vec3::forward() : Vec3::up()));
    Vec3 along = cross(across, toSun);
    across = across * kGlowReach;
    along = along * kGlowReach;
    glUseProgram(sun_);
    glUniformMatrix4fv(sunUniforms_.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform3f(sunUniforms_.eye, lighting.eye.x, lighting.eye.y, lighting.eye.z);
    glUniform3f(sunUniforms_.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(sunUniforms_.across, across.x, across.y, across.z);
    glUniform3f(sunUniforms_.along, along.x, along.y, along.z);
    glUniform3f(sunUniforms_.sunHue, hue.r, hue.g, hue.b);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  if (culling) glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

}  // namespace bs::render
