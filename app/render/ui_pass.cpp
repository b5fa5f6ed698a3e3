#include "app/render/ui_pass.h"

#include "app/render/shader.h"

namespace bs::render {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// kind 0: coverage from the atlas; 1: a filled disc; 2: a ring.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float coverage;
  if (vKind < 0.5) {
    coverage = texture(uAtlas, vUv).r;
  } else {
    float r = length(vUv * 2.0 - 1.0);
    coverage = 1.0 - smoothstep(0.94, 1.0, r);
    if (vKind > 1.5) coverage *= smoothstep(0.78, 0.84, r);
  }
  float a = vColor.a * coverage;
  fragColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace

bool UiPass::init(const FontAtlas& font, std::string* error) {
  font_ = &font;
  program_ = buildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uAtlas_ = glGetUniformLocation(program_, "uAtlas");

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloats * sizeof(float);
  auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float))); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(2));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(4));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(8));
  glBindVertexArray(0);
  return true;
}

UiPass::~UiPass() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

void UiPass::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
}

void UiPass::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                  float kind) {
  float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                   {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (auto& p : v) vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a, kind});
}

void UiPass::rect(const PixelRect& r, Color c) {
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  float u = font_->whiteU(), v = font_->whiteV();
  quad(r.x, r.y, r.x + r.width, r.y + r.height, u, v, u, v, c, 0);
}

void UiPass::outline(const PixelRect& r, float t, Color c) {
  if (r.width <= 2 * t || r.height <= 2 * t) return;
  rect({r.x, r.y, r.width, t}, c);
  rect({r.x, r.y + r.height - t, r.width, t}, c);
  rect({r.x, r.y + t, t, r.height - 2 * t}, c);
  rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void UiPass::text(std::string_view utf8, float pixelSize, const PixelRect& r, Color c) {
  if (c.a <= 0) return;
  for (const GlyphQuad& g : font_->layout(utf8, pixelSize, r)) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, 0);
}

void UiPass::disc(Vec2 center, float radius, Color c, bool ringOnly) {
  quad(center.x - radius, center.y - radius, center.x + radius, center.y + radius, 0, 0, 1, 1, c,
       ringOnly ? 2.0f : 1.0f);
}

void UiPass::flush() {
  if (vertices_.empty()) return;
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(uAtlas_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloats));
  glBindVertexArray(0);
}

}  // namespace bs::render
