#pragma once
// The label font: one atlas of the Latin-1 glyphs baked from a TrueType file, and the layout of a label's text in
// its rectangle (words wrap at the rectangle's width; lines are centred both ways).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace bs::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A rectangle in window pixels: origin at the top-left corner, y growing downwards.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GlyphQuad {
  float x0, y0, x1, y1;  // window pixels
  float u0, v0, u1, v1;  // atlas coordinates
};

class FontAtlas {
 public:
  // Bakes the atlas on the CPU; false with a reason when the file is missing or not a font.
  bool load(const std::string& ttfPath, std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // one coverage byte per texel

  float lineHeight(float pixelSize) const { return lineHeight_ * pixelSize / kBakeSize; }
  float measure(std::string_view utf8, float pixelSize) const;
  // The glyphs of `utf8` laid out in `rect`: wrapped at its width, centred in it. Text may overflow a short rect.
  std::vector<GlyphQuad> layout(std::string_view utf8, float pixelSize, const PixelRect& rect) const;
  // The lines `utf8` wraps into at `maxWidth`.
  std::vector<std::string> wrap(std::string_view utf8, float pixelSize, float maxWidth) const;

 private:
  static constexpr float kBakeSize = 64.0f;
  // Empty texels kept around each glyph. Labels are drawn from the atlas's smaller mipmap levels, where a texel
  // blends several of the full-size ones: with less room a neighbour's edge shows beside a glyph (a thin bar after
  // the "K" of "OK", whose neighbour is "L").
  static constexpr int kGlyphPadding = 8;
  static constexpr int kFirst = 32, kCount = 224;  // ' ' to 'ÿ'
  struct Packed {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  const Packed* glyph(uint32_t codepoint) const;

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<Packed> glyphs_;
  float ascent_ = 0, lineHeight_ = 0;
};

// The code points of UTF-8 text; malformed bytes read as '?'.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace bs::render
