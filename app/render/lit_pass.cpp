/*
 * Draws instanced, flat-shaded meshes lit by the sun and a few point lights, and the depth map
 * that gives the sun's shadows. A frame with shadows fills the map first, from beginShadowMap to
 * endShadowMap, with beginStillShadows ahead of them when the still shapes must be redrawn. Then
 * begin chooses the lights and sets the uniforms, and draw issues the lit meshes. Depth and lit
 * draws share one vertex array, one instance buffer and the staging_ vector, all filled by
 * bindInstances. The light indices packed for each instance point into the list that begin chose,
 * so begin must come before any lit draw.
 */
#include "app/render/lit_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/render/shader.h"

namespace bs::render {

namespace {

// Both programs: FOG_PER_PIXEL works the fog out at each pixel, else at the vertices (exact to a fraction of a
// colour step where no face spans more than a few units).
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRow0;  // the model matrix's top three rows: it places, turns and stretches
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aColor;
layout(location = 6) in uint aLights;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFill;
uniform vec3 uRim;
uniform vec3 uToViewer;
uniform float uFogDensity;
out vec3 vWorld;
out float vFog;
flat out vec3 vNormal;
flat out vec3 vBase;
flat out vec3 vSun;
#ifdef SHADOWS
uniform mat4 uSunViewProj;
out vec3 vShadow;
#endif
flat out vec4 vColor;
flat out uint vLights;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
  // The cofactors of the model's 3x3 part carry a face's normal through any turn and stretch of the face.
  vec3 x = vec3(aRow0.x, aRow1.x, aRow2.x), y = vec3(aRow0.y, aRow1.y, aRow2.y), z = vec3(aRow0.z, aRow1.z, aRow2.z);
  vec3 n = normalize(cross(y, z) * aNormal.x + cross(z, x) * aNormal.y + cross(x, y) * aNormal.z);
  if (dot(n, uEye - world.xyz) < 0.0) n = -n;  // a face is the same on both sides
  vNormal = n;
  // The light from all round, a fill from the viewer's side (a face turned to the eye a little lighter than one
  // turned away, so a shape's sides read apart in the shade), and on small shapes a rim where a face turns edge-on
  // to the eye, the sky's light behind it: a soldier's outline stands out of a dark wall.
  float facing = max(dot(n, uToViewer), 0.0);  // the same over a whole face, whichever corner shades it
  vBase = uAmbient + uFill * facing;
#ifndef FOG_PER_PIXEL
  float rim = 1.0 - facing;
  vBase += uRim * (rim * rim * rim);
#endif
  vSun = uSun * max(dot(n, uToSun), 0.0);
#ifdef SHADOWS
  vShadow = (uSunViewProj * world).xyz * 0.5 + 0.5;
#endif
  vWorld = world.xyz;
  vFog = 1.0 - exp(-uFogDensity * length(uEye - world.xyz));
  vColor = aColor;
  vLights = aLights;
  gl_Position = uViewProj * world;
}
)";

// A point light fades with the square of one minus distance over range: at half its range it gives
// a quarter, at its full range nothing. The colour leaves multiplied by its alpha, so a blend over
// it has to take the source with GL_ONE. The pattern line stands after light and base are set and
// before the point lights are added.
const char* kFragment = R"(
precision highp float;
precision highp int;
in vec3 vWorld;
in float vFog;
flat in vec3 vNormal;
flat in vec3 vBase;
flat in vec3 vSun;
flat in vec4 vColor;
#ifdef SHADOWS
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // a texel of the map, in its coordinates
in vec3 vShadow;
#endif
flat in uint vLights;
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogDensity;
uniform vec4 uLightPosRange[8];  // w: one over the range
uniform vec3 uLightColor[8];
out vec4 fragColor;
#ifdef PATTERNED
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
// The face's own two axes in metres: a floor's x and z, a wall's along and up.
vec2 faceCoords(vec3 p, vec3 n) {
  vec3 a = abs(n);
  return a.y > 0.7 ? p.xz : (a.x > a.z ? p.zy : p.xy);
}
#endif
void main() {
#ifdef SHADOWS
  // A face turned from the sun is in its own shade; one turned to it, wherever the sun's depth picture sees it.
  // Two filtered looks a texel and a half either side, along one diagonal on a pixel and the other on its
  // neighbours: the shadow's edge softens over a few centimetres, as a sun's does, instead of the map's stairs of
  // texels, at the cost of two looks (the eye blends the pixels' checkerboard into the four).
  vec3 at = vec3(vShadow.xy, vShadow.z - 0.0012);
  float flip = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
  vec3 offset = vec3(uShadowTexel, flip * uShadowTexel, 0.0);
  float lit = 0.5 * (texture(uShadowMap, at + offset) + texture(uShadowMap, at - offset));
  vec3 light = vBase + vSun * lit;
#else
  vec3 light = vBase + vSun;
#endif
  vec4 base = vColor;
  // PATTERN
  // Only the lights that reach this shape: their count in the low 4 bits, then 3 bits for each one's index.
  int count = int(vLights & 15u);
  for (int k = 0; k < count; ++k) {
    int i = int((vLights >> (4u + 3u * uint(k))) & 7u);
    vec4 posRange = uLightPosRange[i];
    vec3 d = posRange.xyz - vWorld;
    float d2 = max(dot(d, d), 1e-8);
    float inv = inversesqrt(d2);
    float falloff = clamp(1.0 - d2 * inv * posRange.w, 0.0, 1.0);
    light += uLightColor[i] * (falloff * falloff * max(dot(vNormal, d) * inv, 0.0));
  }
  vec3 c = base.rgb * light;
#ifdef GLOWS
  c = base.rgb;  // it gives the light, so it shows its own colour whatever falls on it
#endif
#ifdef FOG_PER_PIXEL
  float fog = 1.0 - exp(-uFogDensity * length(uEye - vWorld));
#else
  float fog = vFog;
#endif
  fragColor = vec4(mix(c, uFog, fog) * base.a, base.a);
}
)";

// The squared distance from `p` to the mesh's box as `model` places it (turned and stretched along its own axes,
// which stay square to each other): a light across a long floor or wall reaches only the part it is near.
float distanceSquaredToBox(Vec3 extent, const Mat4& model, Vec3 p) {
  // Along each axis t is the point's offset in the mesh's own units, and multiplying by the axis's
  // squared length brings the excess back to world units. Take an axis stretched to length 2, a
  // half size of 0.5 and a point 5 m along it: t = 10 / 4 = 2.5, beyond = 2, and 2 * 2 * 4 = 16,
  // the square of the 4 m to the face at 1 m. A point inside the box gives 0.
  const auto& m = model.m;
  Vec3 d = p - Vec3{m[12], m[13], m[14]};
  float out = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    Vec3 axis{m[k * 4], m[k * 4 + 1], m[k * 4 + 2]};
    float along = lengthSquared(axis);
    // An axis squashed to nothing has no length to divide by. Leaving it out can only make the
    // distance too small, so a light may be kept needlessly but is not lost.
    if (along < 1e-12f) continue;
    float t = dot(d, axis) / along, half = k == 0 ? extent.x : k == 1 ? extent.y : extent.z;
    float beyond = std::max(std::fabs(t) - half, 0.0f);
    out += beyond * beyond * along;
  }
  return out;
}

// It must stay identical to the line in kFragment, spaces and line end included, because init
// finds the place by this text.
constexpr const char* kPatternMark = "  // PATTERN\n";  // where a surface's pattern goes in the fragment shader
constexpr int kFloatsPerVertex = 6;     // position, face normal
// Twelve floats of matrix, four of colour and one slot of the same size for the uint: 17 in all,
// 68 bytes an instance. The attribute offsets in init and the writes in bindInstances both follow
// this layout.
constexpr int kFloatsPerInstance = 17;  // the model matrix's rows, colour, the lights that reach it (a uint)

}  // namespace

namespace {

// The attribute locations and the position sum match kVertex, so depth draws can use the same
// vertex array and buffers. The normal, the colour and the lights are sent too but not read here.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
uniform mat4 uViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uViewProj * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";
// The depth framebuffers have no colour attachment, so this colour goes nowhere; only the depth is
// kept.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace

// Builds one program for each pairing of shadows, fog mode and surface, then the depth program,
// the two depth maps and the vertex array. It stops at the first failure; what was made by then
// keeps its name in the members, and the destructor deletes it.
bool LitPass::init(std::string* error) {
  for (int shadowed = 0; shadowed < 2; ++shadowed)
    for (int k = 0; k < 2; ++k)
      for (std::size_t surface = 0; surface < kSurfaceCount; ++surface) {
        // Surfaces are the innermost loop and each adds its program at the back, so a program's
        // place in its vector equals its surface's index. draw relies on that.
        const SurfaceRow& row = kSurfaceRows[surface];
        // GLSL ES wants the version on the very first line, so the shader texts carry none and the
        // head supplies it. Both stages get the same defines, which keeps the outputs of one
        // matched to the inputs of the other.
        std::string head = std::string("#version 300 es\n") + (shadowed ? "#define SHADOWS 1\n" : "") +
                           (k == kFogPerPixel ? "#define FOG_PER_PIXEL 1\n" : "") +
                           (*row.pattern ? "#define PATTERNED 1\n" : "") + (row.glows ? "#define GLOWS 1\n" : "");
        // A fresh copy for each surface, since the mark is replaced in place; an empty pattern
        // simply removes it.
        std::string fragment = kFragment;
        fragment.replace(fragment.find(kPatternMark), std::strlen(kPatternMark), row.pattern);
        programs_[shadowed][k].emplace_back();
        Program& p = programs_[shadowed][k].back();
        p.id = buildProgram((head + kVertex).c_str(), (head + fragment).c_str(), error);
        if (!p.id) return false;
        // A variant that does not use a uniform gives -1 here, and GL ignores a value set at -1.
        // begin can therefore set one list on all of them without asking which variant it has.
        p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
        p.uEye = glGetUniformLocation(p.id, "uEye");
        p.uToSun = glGetUniformLocation(p.id, "uToSun");
        p.uSun = glGetUniformLocation(p.id, "uSun");
        p.uAmbient = glGetUniformLocation(p.id, "uAmbient");
        p.uFill = glGetUniformLocation(p.id, "uFill");
        p.uToViewer = glGetUniformLocation(p.id, "uToViewer");
        p.uRim = glGetUniformLocation(p.id, "uRim");
        p.uShadowTexel = glGetUniformLocation(p.id, "uShadowTexel");
        p.uFog = glGetUniformLocation(p.id, "uFog");
        p.uFogDensity = glGetUniformLocation(p.id, "uFogDensity");
        p.uLightPosRange = glGetUniformLocation(p.id, "uLightPosRange");
        p.uLightColor = glGetUniformLocation(p.id, "uLightColor");
        p.uSunViewProj = glGetUniformLocation(p.id, "uSunViewProj");
        p.uShadowMap = glGetUniformLocation(p.id, "uShadowMap");
      }
  depthProgram_ = buildProgram(kDepthVertex, kDepthFragment, error);
  if (!depthProgram_) return false;
  uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");

  // The sun's depth picture, compared in the lookup so that its edges come out filtered (WebGL2 has both), and
  // the kept picture of what holds still, of the same size and format so that it copies straight across.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
  for (auto [texture, fbo] : {std::pair{&shadowMap_, &shadowFbo_}, std::pair{&stillMap_, &stillFbo_}}) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1 where the point is no farther from the sun than the stored depth, and 0
    // where something nearer hides it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The caller's framebuffer is bound again before the result is looked at, so a failure does
    // not leave this one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
    if (!complete) {
      if (error) *error = "the driver has no depth framebuffer for the sun's shadows";
      return false;
    }
  }

  // The vertex array remembers the buffer and layout of each attribute, so the instance attributes
  // are set only once, here. Attributes 0 and 1 are merely enabled: bindInstances points them at
  // the mesh of each draw.
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Turns a count of floats into the byte offset that GL takes as a pointer. The rows start at
  // bytes 0, 16 and 32, the colour at 48 and the lights at 64.
  auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float))); };
  for (GLuint i = 0; i < 4; ++i) {  // the matrix's rows, then the colour
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float), at(4 * static_cast<int>(i)));
    // A divisor of 1 steps the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + i, 1);
  }
  glEnableVertexAttribArray(6);
  // The integer form of the call hands the bits over unchanged; the plain one would turn the
  // packed lights into a float, which the shader's uint cannot take.
  glVertexAttribIPointer(6, 1, GL_UNSIGNED_INT, kFloatsPerInstance * sizeof(float), at(16));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
  return true;
}

// The GL context must still be current here. Meshes handed out by upload are not tracked, so their
// owner has to pass them to release.
LitPass::~LitPass() {
  for (auto& rows : programs_)
    for (auto& row : rows)
      for (Program& p : row)
        if (p.id) glDeleteProgram(p.id);
  if (depthProgram_) glDeleteProgram(depthProgram_);
  for (GLuint fbo : {shadowFbo_, stillFbo_})
    if (fbo) glDeleteFramebuffers(1, &fbo);
  for (GLuint map : {shadowMap_, stillMap_})
    if (map) glDeleteTextures(1, &map);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Only makes the two buffer names; update fills them and measures the mesh. The caller owns the
// result until release.
GpuMesh LitPass::upload(const ShapeMesh& mesh) {
  GpuMesh gpu;
  glGenBuffers(1, &gpu.vertexBuffer);
  glGenBuffers(1, &gpu.indexBuffer);
  update(gpu, mesh);
  return gpu;
}

// Replaces the whole contents, so the new mesh may have another number of vertices or indices, and
// the bounds are measured afresh.
void LitPass::update(GpuMesh& gpu, const ShapeMesh& mesh) {
  staging_.clear();
  gpu.radius = 0;
  gpu.extent = {};
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // A vertex with no normal of its own gets a zero one, so a short list is not read past its
    // end.
    Vec3 p = mesh.positions[i], n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
    staging_.insert(staging_.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    // Both bounds are taken from the origin, not from the mesh's middle: vertices from x = 0 to 2
    // give a half size of 2, a box from -2 to 2. distanceSquaredToBox counts on this, as it
    // centres the box on the model's position.
    gpu.radius = std::max(gpu.radius, length(p));
    gpu.extent = {std::max(gpu.extent.x, std::fabs(p.x)), std::max(gpu.extent.y, std::fabs(p.y)),
                  std::max(gpu.extent.z, std::fabs(p.z))};
  }
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
               GL_DYNAMIC_DRAW);
  // The index buffer belongs to the vertex array state in GL, so it is bound only while drawing.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// Clearing the struct makes a second release harmless, and the index count of 0 makes later draws
// skip the mesh.
void LitPass::release(GpuMesh& mesh) {
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = {};
}

void LitPass::begin(const Mat4& viewProjection, const Lighting& lighting) {
  // The lights nearest the eye light the picture.
  lights_ = lighting.lights;
  // Faint lights go before the sort and the cut, so that they do not take one of the few places
  // from a light that shows.
  std::erase_if(lights_, [](const PointLight& l) { return std::max({l.color.r, l.color.g, l.color.b}) < kFaintLight; });
  // Stable, so lights equally far from the eye keep the order they were given in.
  std::stable_sort(lights_.begin(), lights_.end(), [&](const PointLight& a, const PointLight& b) {
    return lengthSquared(a.position - lighting.eye) < lengthSquared(b.position - lighting.eye);
  });
  if (lights_.size() > kMaxPointLights) lights_.resize(kMaxPointLights);
  // Zeroed, because the full arrays are sent even when fewer lights are in use.
  float posRange[kMaxPointLights * 4] = {}, colour[kMaxPointLights * 3] = {};
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    posRange[i * 4 + 0] = lights_[i].position.x;
    posRange[i * 4 + 1] = lights_[i].position.y;
    posRange[i * 4 + 2] = lights_[i].position.z;
    // The shader multiplies by this instead of dividing: a range of 10 gives 0.1. The floor keeps
    // a range of zero from dividing by zero.
    posRange[i * 4 + 3] = 1.0f / std::max(lights_[i].range, 1e-3f);
    colour[i * 3 + 0] = lights_[i].color.r;
    colour[i * 3 + 1] = lights_[i].color.g;
    colour[i * 3 + 2] = lights_[i].color.b;
  }
  shadowed_ = lighting.shadows;
  // Uniform values belong to each program, so the whole set this frame can draw with is filled now
  // and draw only has to switch programs. The other set keeps older values, which is why shadowed_
  // must not change before the next begin.
  for (const auto& row : programs_[shadowed_ ? 1 : 0])
    for (const Program& p : row) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProjection.data());
    glUniform3f(p.uEye, lighting.eye.x, lighting.eye.y, lighting.eye.z);
    glUniform3f(p.uToSun, lighting.toSun.x, lighting.toSun.y, lighting.toSun.z);
    glUniform3f(p.uSun, lighting.sun.r, lighting.sun.g, lighting.sun.b);
    glUniform3f(p.uAmbient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform3f(p.uFill, lighting.fill.r, lighting.fill.g, lighting.fill.b);
    glUniform3f(p.uToViewer, lighting.toViewer.x, lighting.toViewer.y, lighting.toViewer.z);
    glUniform3f(p.uRim, lighting.rim.r, lighting.rim.g, lighting.rim.b);
    glUniform3f(p.uFog, lighting.fog.r, lighting.fog.g, lighting.fog.b);
    glUniform1f(p.uFogDensity, lighting.fogDensity);
    glUniform4fv(p.uLightPosRange, kMaxPointLights, posRange);
    glUniform3fv(p.uLightColor, kMaxPointLights, colour);
    if (shadowed_) {
      glUniformMatrix4fv(p.uSunViewProj, 1, GL_FALSE, lighting.sunViewProj.data());
      glUniform1i(p.uShadowMap, 0);
      // The distance from the centre to each of the shader's two looks, already in map
      // coordinates: 1.5 / 1024, about 0.0015.
      glUniform1f(p.uShadowTexel, 1.5f / static_cast<float>(kShadowMapSize));
    }
  }
  glActiveTexture(GL_TEXTURE0);
  // The lit programs sample unit 0, so the map has to stay bound there until the last lit draw of
  // the frame.
  glBindTexture(GL_TEXTURE_2D, shadowed_ ? shadowMap_ : 0);
}

// Remembers the caller's framebuffer and viewport for endShadowMap and leaves stillFbo_ bound.
// beginShadowMap tells by that binding that this ran, so nothing else may be bound in between.
void LitPass::beginStillShadows(const Mat4& sunViewProj) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
  glGetIntegerv(GL_VIEWPORT, savedViewport_);
  glBindTexture(GL_TEXTURE_2D, 0);  // neither can be read while it is drawn into
  glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // A clear obeys the depth mask: with writing switched off, the old picture would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  useDepthProgram(sunViewProj);
}

void LitPass::beginShadowMap(const Mat4& sunViewProj) {
  GLint current = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
  // Straight after beginStillShadows the caller's state is already saved; saving it again would
  // make endShadowMap return to stillFbo_ instead.
  if (static_cast<GLuint>(current) != stillFbo_) {  // the still picture kept from an earlier frame
    savedFbo_ = current;
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDepthMask(GL_TRUE);
  // The copy covers the whole map, so the last frame's moving shapes vanish without a clear. GL
  // copies depth only between equal formats and with GL_NEAREST.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  useDepthProgram(sunViewProj);
}

void LitPass::useDepthProgram(const Mat4& sunViewProj) {
  // Pushed a little away from the sun, so that a lit face does not shade itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first number grows with the face's slope as the sun sees it, the second is a fixed step.
  // The offset stays on through both layers until endShadowMap switches it off.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, sunViewProj.data());
}

void LitPass::drawDepth(const GpuMesh& mesh, const std::vector<LitInstance>& instances) {
  if (instances.empty() || mesh.indexCount == 0) return;
  // This packs colours and lights as well, but the depth program reads neither, so it does not
  // matter that lights_ still holds what the last begin chose.
  bindInstances(mesh, instances);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  // The vertex array is let go first, because unbinding the index buffer while it is bound would
  // change what it remembers.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Gives back the framebuffer and viewport that were saved when the shadow drawing began. The depth
// mask stays on and the depth program stays current; begin and draw choose their own programs.
void LitPass::endShadowMap() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
  glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
}

// If lights 0 and 2 reach the shape, the list is 0 << 4 | 2 << 7 = 256, and with the count of 2 it
// becomes 258. Eight lights fill 4 + 24 = 28 bits, so raising kMaxPointLights past 8 would
// overflow both the 3-bit index and the shader's arrays.
uint32_t LitPass::lightsReaching(const GpuMesh& mesh, const Mat4& model, bool wide) const {
  uint32_t list = 0, count = 0;
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    float range = lights_[i].range;
    if (wide && !lights_[i].reachesWide) continue;
    if (distanceSquaredToBox(mesh.extent, model, lights_[i].position) > range * range) continue;  // it adds nothing
    list |= static_cast<uint32_t>(i) << (4 + 3 * count++);
  }
  return list | count;
}

void LitPass::draw(const GpuMesh& mesh, const std::vector<LitInstance>& instances, bool fogPerPixel,
                   Surface surface) {
  // An empty list or mesh returns before any GL state is touched.
  if (instances.empty() || mesh.indexCount == 0) return;
  glUseProgram(programs_[shadowed_ ? 1 : 0][fogPerPixel ? kFogPerPixel : kFogPerVertex][surface].id);
  // The fog flag also marks the shapes as wide, so lights with reachesWide off are left out of
  // them.
  bindInstances(mesh, instances, fogPerPixel);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// staging_ is shared with update and overwritten by every call. That works because glBufferData
// copies the data before it returns.
void LitPass::bindInstances(const GpuMesh& mesh, const std::vector<LitInstance>& instances, bool wide) {
  staging_.resize(instances.size() * kFloatsPerInstance);
  float* out = staging_.data();
  for (const LitInstance& inst : instances) {
    // Written row by row, so that the shader gets each world coordinate from one dot product, with
    // the translation as the fourth number of its row. The bottom row is not sent: the shader puts
    // 1 for w.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) out[row * 4 + col] = inst.model.at(row, col);
    out[12] = inst.color.r;
    out[13] = inst.color.g;
    out[14] = inst.color.b;
    out[15] = inst.color.a;
    uint32_t lights = lights_.empty() ? 0 : lightsReaching(mesh, inst.model, wide);
    // Copies the bits as they are. Converting the number to a float would round away low bits once
    // the list needs more than 24.
    std::memcpy(&out[16], &lights, sizeof lights);
    out += kFloatsPerInstance;
  }
  // Bound before the rest, since the mesh's attribute pointers and index buffer below are recorded
  // in it.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
               GL_STREAM_DRAW);
  // An attribute pointer takes the buffer bound at the moment it is set. Only 0 and 1 move to the
  // mesh here; 2 to 6 go on reading instanceBuffer_.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
}

}  // namespace bs::render
