#pragma once
// The flat 2D layer over the scene, in window pixels: solid rectangles, text from the font atlas, and the discs of
// the touch joystick. Everything goes into one buffer, drawn in the order it was added; each run of one kind is
// drawn by a program that does only that kind's work (a software rasteriser pays for every branch of a shader).
#include <string>
#include <string_view>
#include <vector>

#include "app/render/font.h"
#include "app/render/gl.h"
#include "platform/math/math.h"

namespace bs::render {

class UiPass {
 public:
  bool init(const FontAtlas& font, std::string* error);
  ~UiPass();

  void begin(int width, int height);
  void rect(const PixelRect& r, Color c);
  // A frame of `thickness` pixels inside the rectangle.
  void outline(const PixelRect& r, float thickness, Color c);
  void text(std::string_view utf8, float pixelSize, const PixelRect& r, Color c);
  void disc(Vec2 center, float radius, Color c, bool ringOnly);
  void flush();

 private:
  enum Kind { kSolid, kGlyph, kDisc, kRing, kKinds };
  struct Program {
    GLuint id = 0;
    GLint uScreen = -1, uAtlas = -1;
  };
  struct Run {
    Kind kind;
    GLint first;
    GLsizei count;
  };
  static constexpr int kFloats = 8;
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c, Kind kind);

  const FontAtlas* font_ = nullptr;
  Program programs_[kKinds];
  GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<float> vertices_;
  std::vector<Run> runs_;
};

}  // namespace bs::render
