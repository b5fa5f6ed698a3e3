#include "app/render/lit_pass.h"

#include <algorithm>

#include "app/render/shader.h"

namespace bs::render {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec3 uLightColor[8];
out vec4 fragColor;
void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toEye = uEye - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 light = uAmbient + uSun * max(dot(n, uToSun), 0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 d = uLightPosRange[i].xyz - vWorld;
    float dist = length(d);
    float falloff = clamp(1.0 - dist / max(uLightPosRange[i].w, 0.001), 0.0, 1.0);
    light += uLightColor[i] * falloff * falloff * max(dot(n, d / max(dist, 0.0001)), 0.0);
  }
  vec3 c = vColor.rgb * light;
  float fog = 1.0 - exp(-uFogDensity * length(toEye));
  fragColor = vec4(mix(c, uFog, fog) * vColor.a, vColor.a);
}
)";

constexpr int kFloatsPerInstance = 20;

}  // namespace

bool LitPass::init(std::string* error) {
  program_ = buildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uToSun_ = glGetUniformLocation(program_, "uToSun");
  uSun_ = glGetUniformLocation(program_, "uSun");
  uAmbient_ = glGetUniformLocation(program_, "uAmbient");
  uFog_ = glGetUniformLocation(program_, "uFog");
  uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");
  uLightCount_ = glGetUniformLocation(program_, "uLightCount");
  uLightPosRange_ = glGetUniformLocation(program_, "uLightPosRange");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
    glVertexAttribDivisor(1 + i, 1);
  }
  glEnableVertexAttribArray(0);
  glBindVertexArray(0);
  return true;
}

LitPass::~LitPass() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

GpuMesh LitPass::upload(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
  GpuMesh mesh;
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  update(mesh, positions, indices);
  return mesh;
}

void LitPass::update(GpuMesh& mesh, const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
               GL_DYNAMIC_DRAW);
  // The index buffer belongs to the vertex array state in GL, so it is bound only while drawing.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  mesh.indexCount = static_cast<GLsizei>(indices.size());
}

void LitPass::release(GpuMesh& mesh) {
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = {};
}

void LitPass::begin(const Mat4& viewProjection, const Lighting& lighting) {
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.data());
  glUniform3f(uEye_, lighting.eye.x, lighting.eye.y, lighting.eye.z);
  glUniform3f(uToSun_, lighting.toSun.x, lighting.toSun.y, lighting.toSun.z);
  glUniform3f(uSun_, lighting.sun.r, lighting.sun.g, lighting.sun.b);
  glUniform3f(uAmbient_, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
  glUniform3f(uFog_, lighting.fog.r, lighting.fog.g, lighting.fog.b);
  glUniform1f(uFogDensity_, lighting.fogDensity);

  // The lights nearest the eye light the picture.
  std::vector<PointLight> lights = lighting.lights;
  std::sort(lights.begin(), lights.end(), [&](const PointLight& a, const PointLight& b) {
    return lengthSquared(a.position - lighting.eye) < lengthSquared(b.position - lighting.eye);
  });
  if (lights.size() > kMaxPointLights) lights.resize(kMaxPointLights);
  float posRange[kMaxPointLights * 4] = {}, colour[kMaxPointLights * 3] = {};
  for (std::size_t i = 0; i < lights.size(); ++i) {
    posRange[i * 4 + 0] = lights[i].position.x;
    posRange[i * 4 + 1] = lights[i].position.y;
    posRange[i * 4 + 2] = lights[i].position.z;
    posRange[i * 4 + 3] = lights[i].range;
    colour[i * 3 + 0] = lights[i].color.r;
    colour[i * 3 + 1] = lights[i].color.g;
    colour[i * 3 + 2] = lights[i].color.b;
  }
  glUniform1i(uLightCount_, static_cast<GLint>(lights.size()));
  glUniform4fv(uLightPosRange_, kMaxPointLights, posRange);
  glUniform3fv(uLightColor_, kMaxPointLights, colour);
}

void LitPass::draw(const GpuMesh& mesh, const std::vector<LitInstance>& instances) {
  if (instances.empty() || mesh.indexCount == 0) return;
  staging_.resize(instances.size() * kFloatsPerInstance);
  float* out = staging_.data();
  for (const LitInstance& inst : instances) {
    std::copy(inst.model.m.begin(), inst.model.m.end(), out);
    out[16] = inst.color.r;
    out[17] = inst.color.g;
    out[18] = inst.color.b;
    out[19] = inst.color.a;
    out += kFloatsPerInstance;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace bs::render
