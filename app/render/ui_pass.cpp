/*
 * Queues flat shapes as triangles on the CPU, then uploads and draws them together. init has to
 * succeed first: it builds the programs, atlas texture and vertex layout that flush binds, and
 * keeps a pointer to the font for text, so the font must outlive the pass. begin then empties the
 * queue and sets the window size, the shape calls all reach quad, and flush draws what they
 * queued. flush does not empty the queue, so flushing again without begin repeats the same shapes.
 */
#include "app/render/ui_pass.h"

#include "app/render/shader.h"

namespace bs::render {

namespace {

// Pixels count down from the top left while clip space counts up, hence the flipped y: in an 800
// by 600 window, pixel (200, 150) lands at (-0.5, 0.5).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One fragment program per kind, in the order of UiPass::Kind: the colour; coverage from the atlas; a filled disc;
// a ring. highp throughout: Mesa's software renderer emulates mediump at a cost, and GLES 3 has highp everywhere.
const char* kHead = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
)";
// For discs and rings the length is 1 where the circle touches the quad's sides, so the corners
// get nothing. The soft edges scale with the shape: a ring of radius 50 is full from 42 to 47
// pixels and fades out by 39 and 50.
const char* kCoverage[] = {
    "float coverage() { return 1.0; }",
    "float coverage() { return texture(uAtlas, vUv).r; }",
    "float coverage() { return 1.0 - smoothstep(0.94, 1.0, length(vUv * 2.0 - 1.0)); }",
    R"(float coverage() {
  float r = length(vUv * 2.0 - 1.0);
  return (1.0 - smoothstep(0.94, 1.0, r)) * smoothstep(0.78, 0.84, r);
})",
};
// Colour leaves already multiplied by alpha, which suits blending with GL_ONE and
// GL_ONE_MINUS_SRC_ALPHA. flush sets no blend state, so the caller's applies.
const char* kMain = R"(
void main() {
  float a = vColor.a * coverage();
  fragColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace

bool UiPass::init(const FontAtlas& font, std::string* error) {
  font_ = &font;
  for (int k = 0; k < kKinds; ++k) {
    std::string fragment = std::string(kHead) + kCoverage[k] + kMain;
    Program& p = programs_[k];
    p.id = buildProgram(kVertex, fragment.c_str(), error);
    // Programs built before the failure stay in programs_ for the destructor to delete.
    if (!p.id) return false;
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
  }

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are packed one byte a pixel; the default alignment of 4 would skew widths not divisible
  // by 4.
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
  // Each pointer call records the buffer bound at that moment. The offsets 0, 2 and 4 must match
  // the order in which quad writes its floats.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(2));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(4));
  glBindVertexArray(0);
  return true;
}

UiPass::~UiPass() {
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

void UiPass::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  runs_.clear();
}

void UiPass::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                  Kind kind) {
  float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                   {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (auto& p : v) vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
  // The six vertices are already in, so a run opened by the third quad starts at 18 - 6 = 12.
  if (runs_.empty() || runs_.back().kind != kind)
    runs_.push_back({kind, static_cast<GLint>(vertices_.size() / kFloats) - 6, 0});
  runs_.back().count += 6;
}

void UiPass::rect(const PixelRect& r, Color c) {
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 0, 0, c, kSolid);
}

void UiPass::outline(const PixelRect& r, float t, Color c) {
  if (r.width <= 2 * t || r.height <= 2 * t) return;
  rect({r.x, r.y, r.width, t}, c);
  rect({r.x, r.y + r.height - t, r.width, t}, c);
  // The sides stop short of the top and bottom strips, so a see-through colour is not laid twice
  // at the corners.
  rect({r.x, r.y + t, t, r.height - 2 * t}, c);
  rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void UiPass::text(std::string_view utf8, float pixelSize, const PixelRect& r, Color c) {
  if (c.a <= 0) return;
  for (const GlyphQuad& g : font_->layout(utf8, pixelSize, r)) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, kGlyph);
}

void UiPass::disc(Vec2 center, float radius, Color c, bool ringOnly) {
  quad(center.x - radius, center.y - radius, center.x + radius, center.y + radius, 0, 0, 1, 1, c,
       ringOnly ? kRing : kDisc);
}

void UiPass::flush() {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    const Program& p = programs_[run.kind];
    glUseProgram(p.id);
    glUniform2f(p.uScreen, static_cast<float>(width_), static_cast<float>(height_));
    // The location is -1 where the linker dropped the unused sampler, as it may for solid shapes.
    if (p.uAtlas >= 0) glUniform1i(p.uAtlas, 0);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
  }
  glBindVertexArray(0);
}

}  // namespace bs::render
