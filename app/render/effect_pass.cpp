/*
 * Batches translucent ribbons, billboards and triangles into one vertex stream and draws them with
 * one shader program per look. begin() stores the camera and empties the lists, the add methods
 * append triangles and close them as pieces, and flush() has order() regroup the pieces into fewer
 * draw calls before it uploads and draws them. init() must have succeeded before flush(), and
 * begin() must come before the add methods, because ribbons and billboards take their facing from
 * the stored camera.
 */
#include "app/render/effect_pass.h"

#include <algorithm>

#include "app/render/shader.h"

namespace bs::render {

namespace {

// COLOR is "flat" where a look's colour is one per piece (a quad or a triangle), so it is not interpolated; the
// params are one per piece in every look.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
COLOR out vec4 vColor;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// params: y the scroll, z the visible part, w 1 for additive. One colour rule per look, in EffectLook's order.
const char* kHead = R"(
precision highp float;
in vec2 vUv;
COLOR in vec4 vColor;
flat in vec4 vParams;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
)";
// Spliced between kHead and kTail, indexed by look; the empty entry leaves the vertex colour as it
// is. In the third, a point halfway out (r 0.5) keeps 0.5 * 0.5 = 0.25 of its alpha; in the
// fourth, a point halfway between edge and centre line keeps 0.5 * 1.5 = 0.75.
const char* kLook[] = {
    "",
    R"(
  if (vUv.x > vParams.z) discard;
  float across = 1.0 - abs(vUv.y * 2.0 - 1.0);
  float core = across * across;
  float pattern = 0.65 + 0.35 * sin((vUv.x * 6.0 + vParams.y) * 6.2831853);
  c.rgb = c.rgb * core * pattern * 1.4 + vec3(core * core * core) * 0.6 * c.a;  // the sixth power, multiplied out
  c.a *= core;
)",
    R"(
  float r = length(vUv * 2.0 - 1.0);
  float spot = clamp(1.0 - r, 0.0, 1.0);
  c.a *= spot * spot;
)",
    R"(
  float edge = 1.0 - abs(vUv.y * 2.0 - 1.0);
  c.a *= edge * (2.0 - edge);
)",
};
// The colour goes out multiplied by its alpha. White at alpha 0.5 over a background d gives 0.5 +
// 0.5d, or 0.5 + d when w is 1 and the alpha written is 0.
const char* kTail = R"(
  fragColor = vec4(c.rgb * c.a, c.a * (1.0 - vParams.w));
}
)";

}  // namespace

bool EffectPass::init(std::string* error) {
  for (int k = 0; k < kLooks; ++k) {
    // #version has to come first in a shader. Both stages share this head because they fail to
    // link when one declares the colour flat and the other does not.
    std::string head = std::string("#version 300 es\n#define COLOR ") + (k == int(EffectLook::Glow) ? "flat" : "") + "\n";
    std::string vertex = head + kVertex, fragment = head + kHead + kLook[k] + kTail;
    programs_[k] = buildProgram(vertex.c_str(), fragment.c_str(), error);
    if (!programs_[k]) return false;
    uViewProj_[k] = glGetUniformLocation(programs_[k], "uViewProj");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array remembers the buffer bound when each pointer is set, so the buffer is bound
  // first; flush() can then refill it without describing the layout again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloats * sizeof(float);
  // Offsets count floats in the order vertex() writes them: position 0-2, uv 3-4, colour 5-8,
  // params 9-12.
  auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float))); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(5));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(9));
  glBindVertexArray(0);
  return true;
}

// The GL context must still be current here. Names still zero were never created, as after a
// failed init().
EffectPass::~EffectPass() {
  for (GLuint p : programs_)
    if (p) glDeleteProgram(p);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void EffectPass::begin(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp) {
  eye_ = eye;
  right_ = cameraRight;
  up_ = cameraUp;
  vertices_.clear();
  pieces_.clear();
}

// Closes the vertices added since the last piece. The same look and blending as the piece before
// extends that piece: two such billboards in a row become one piece of 12 vertices.
void EffectPass::endPiece(EffectLook look, bool additive) {
  auto end = static_cast<GLint>(vertexCount());
  GLint first = pieces_.empty() ? 0 : pieces_.back().first + pieces_.back().count;
  if (end == first) return;
  if (!pieces_.empty() && pieces_.back().look == look && pieces_.back().additive == additive)
    pieces_.back().count += end - first;
  else
    pieces_.push_back({look, additive, first, end - first});
}

void EffectPass::vertex(Vec3 p, float u, float v, Color c, const RibbonStyle& s) {
  vertices_.insert(vertices_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, static_cast<float>(s.look), s.scroll,
                                     s.visible, s.additive ? 1.0f : 0.0f});
}

void EffectPass::addRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                           const std::vector<Color>& colors, const RibbonStyle& style) {
  std::size_t n = points.size();
  if (n < 2) return;
  // Where along the ribbon each point lies, 0 at the first and 1 at the last.
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + distance(points[i], points[i - 1]);
  float total = along[n - 1];
  // Three points with gaps of 1 and 3 get 0, 0.25 and 1. When all points coincide the total is 0,
  // and every point gets 0 instead of a division by zero.
  for (float& a : along) a = total > 0 ? a / total : 0.0f;

  auto side = [&](std::size_t i) {
    // The direction runs from the previous point to the next, which smooths bends; at either end
    // the point itself stands in for the missing neighbour.
    Vec3 tangent = normalized(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
    // Square to both the ribbon and the line of sight, so the strip turns its full width to the
    // eye. Where the ribbon points straight at the eye no such direction exists, and the camera's
    // right is used.
    Vec3 s = normalized(cross(tangent, eye_ - points[i]));
    if (s == Vec3{}) s = right_;
    // Points beyond the end of the list repeat its last width. The width is halved below because
    // the ribbon extends to both sides of the point.
    float w = i < widths.size() ? widths[i] : (widths.empty() ? 0.1f : widths.back());
    return s * (w * 0.5f);
  };
  auto colour = [&](std::size_t i) {
    return i < colors.size() ? colors[i] : (colors.empty() ? Color::white() : colors.back());
  };
  // Each segment starts with the side the one before ended with, so neighbouring quads share an
  // edge and leave no gap.
  Vec3 prevSide = side(0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec3 nextSide = side(i + 1);
    Vec3 a0 = points[i] - prevSide, a1 = points[i] + prevSide;
    Vec3 b0 = points[i + 1] - nextSide, b1 = points[i + 1] + nextSide;
    Color ca = colour(i), cb = colour(i + 1);
    vertex(a0, along[i], 0, ca, style);
    vertex(a1, along[i], 1, ca, style);
    vertex(b1, along[i + 1], 1, cb, style);
    vertex(a0, along[i], 0, ca, style);
    vertex(b1, along[i + 1], 1, cb, style);
    vertex(b0, along[i + 1], 0, cb, style);
    prevSide = nextSide;
  }
  endPiece(style.look, style.additive);
}

void EffectPass::addBillboard(Vec3 center, float size, Color color, EffectLook look, bool additive) {
  Vec3 r = right_ * (size * 0.5f), u = up_ * (size * 0.5f);
  RibbonStyle s{look, additive, 0, 1};
  Vec3 p00 = center - r - u, p10 = center + r - u, p11 = center + r + u, p01 = center - r + u;
  vertex(p00, 0, 0, color, s);
  vertex(p10, 1, 0, color, s);
  vertex(p11, 1, 1, color, s);
  vertex(p00, 0, 0, color, s);
  vertex(p11, 1, 1, color, s);
  vertex(p01, 0, 1, color, s);
  endPiece(look, additive);
}

void EffectPass::addTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, const RibbonStyle& style, const Vec2 (&uv)[3]) {
  vertex(a, uv[0].x, uv[0].y, color, style);
  vertex(b, uv[1].x, uv[1].y, color, style);
  vertex(c, uv[2].x, uv[2].y, color, style);
  endPiece(style.look, style.additive);
}

// Alpha pieces keep the order they were added in, since each covers what lies behind it. Additive
// pieces between two of them can change places, as a sum does not depend on order. Additive looks
// 2, 1, 2 followed by an alpha piece become three draws instead of four: look 1, both of look 2,
// then the alpha piece. Copying the vertices into ordered_ is what makes the merged ranges
// contiguous.
void EffectPass::order() {
  ordered_.clear();
  draws_.clear();
  auto append = [&](EffectLook look, GLint first, GLsizei count, bool additive) {
    auto at = static_cast<GLint>(ordered_.size() / kFloats);
    auto from = vertices_.begin() + static_cast<std::ptrdiff_t>(first) * kFloats;
    ordered_.insert(ordered_.end(), from, from + static_cast<std::ptrdiff_t>(count) * kFloats);
    if (!draws_.empty() && draws_.back().look == look && draws_.back().additive == additive &&
        draws_.back().first + draws_.back().count == at)
      draws_.back().count += count;
    else
      draws_.push_back({look, additive, at, count});
  };
  // The additive pieces since the last alpha piece, a look at a time.
  std::size_t pending = 0;
  auto drawPending = [&](std::size_t upTo) {
    for (int look = 0; look < kLooks; ++look)
      for (std::size_t i = pending; i < upTo; ++i)
        if (pieces_[i].additive && static_cast<int>(pieces_[i].look) == look)
          append(pieces_[i].look, pieces_[i].first, pieces_[i].count, true);
    pending = upTo;
  };
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].additive) continue;
    drawPending(i);
    append(pieces_[i].look, pieces_[i].first, pieces_[i].count, false);
    pending = i + 1;
  }
  // Additive pieces after the last alpha piece have not been appended by the loop.
  drawPending(pieces_.size());
}

// Sets only the blend function, so blending itself must already be enabled. The pieces stay until
// the next begin(); a second flush() would draw them again.
void EffectPass::flush(const Mat4& viewProjection) {
  if (vertices_.empty()) return;
  order();
  for (int k = 0; k < kLooks; ++k) {
    // glUniform writes to the program in use, and each program holds its own copy of the matrix.
    glUseProgram(programs_[k]);
    glUniformMatrix4fv(uViewProj_[k], 1, GL_FALSE, viewProjection.data());
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(float)), ordered_.data(),
               GL_STREAM_DRAW);
  for (const Run& d : draws_) {
    glUseProgram(programs_[static_cast<int>(d.look)]);
    // An additive piece leaves alpha 0, so "one, one" adds the same as "one, one minus alpha", with less work.
    glBlendFunc(GL_ONE, d.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
  }
  glBindVertexArray(0);
}

}  // namespace bs::render
