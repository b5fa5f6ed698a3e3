/*
 * Bakes a TrueType font into a single 1024x1024 coverage atlas and turns UTF-8 text into textured
 * quads. load() has to succeed first: it fills the pixels, the glyph table and the line metrics at
 * kBakeSize, and the text methods scale those to the size asked for. layout() drives the rest,
 * breaking the text with wrap(), centring each line by measure() and looking its glyphs up one
 * code point at a time. wrap() breaks lines by the same measure(), so a line is centred by the
 * width it was broken at.
 */
#include "app/render/font.h"

#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace bs::render {

std::vector<uint32_t> decodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i);
    // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte or
    // a byte that cannot lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The shifted mask keeps the lead byte's payload bits. For C3 A9 it leaves 3, and (3 << 6) |
    // 0x29 gives 0xE9, 'é'.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      uint8_t b = byte(i + static_cast<std::size_t>(k));
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : '?');
    // A broken sequence gives up only its first byte, so a valid character right behind it is
    // still read.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

bool FontAtlas::load(const std::string& ttfPath, std::string* error) {
  std::ifstream in(ttfPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = "cannot read the font " + ttfPath;
    return false;
  }
  float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // stb gives the descent as a negative number, so subtracting it adds the depth below the
  // baseline.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  width_ = 1024;
  height_ = 1024;
  pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels_.data(), width_, height_, width_, kGlyphPadding, nullptr) ||
      !stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, kFirst, kCount, packed.data())) {
    if (error) *error = "the glyphs of " + ttfPath + " do not fit the atlas";
    return false;
  }
  stbtt_PackEnd(&pack);

  glyphs_.clear();
  for (const stbtt_packedchar& p : packed)
    glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
  return true;
}

const FontAtlas::Packed* FontAtlas::glyph(uint32_t codepoint) const {
  if (codepoint >= kFirst && codepoint < static_cast<uint32_t>(kFirst + kCount) &&
      codepoint - kFirst < glyphs_.size())
    return &glyphs_[codepoint - kFirst];
  // The fallback recurses once at most, since '?' itself ends in null when no glyphs are loaded.
  if (codepoint != '?') return glyph('?');
  return nullptr;
}

float FontAtlas::measure(std::string_view utf8, float pixelSize) const {
  float k = pixelSize / kBakeSize, w = 0;
  for (uint32_t cp : decodeUtf8(utf8))
    if (const Packed* g = glyph(cp)) w += g->xadvance * k;
  return w;
}

std::vector<std::string> FontAtlas::wrap(std::string_view utf8, float pixelSize, float maxWidth) const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {  // each paragraph (explicit line break) wraps on its own
    std::size_t end = utf8.find('\n', start);
    std::string_view paragraph = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', pos);
      std::string_view word = paragraph.substr(pos, space == std::string_view::npos ? space : space - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // A word wider than maxWidth is not split: on an empty line it is taken whatever its width,
      // which also keeps empty lines from being pushed before it.
      if (!line.empty() && measure(candidate, pixelSize) > maxWidth) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = candidate;
      }
      if (space == std::string_view::npos) break;
      pos = space + 1;
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<GlyphQuad> FontAtlas::layout(std::string_view utf8, float pixelSize, const PixelRect& rect) const {
  std::vector<GlyphQuad> quads;
  if (glyphs_.empty() || pixelSize <= 0) return quads;
  float k = pixelSize / kBakeSize;
  std::vector<std::string> lines = wrap(utf8, pixelSize, rect.width);
  float lh = lineHeight(pixelSize);
  // Two lines of 20 in a rectangle 100 high start 30 below its top; text taller than the rectangle
  // overflows equally above and below.
  float top = rect.y + (rect.height - lh * static_cast<float>(lines.size())) * 0.5f;
  float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float x = rect.x + (rect.width - measure(lines[i], pixelSize)) * 0.5f;
    float baseline = top + lh * static_cast<float>(i) + ascent_ * k;
    for (uint32_t cp : decodeUtf8(lines[i])) {
      const Packed* g = glyph(cp);
      if (!g) continue;
      // A glyph without ink, such as the space, gets no quad but still moves the pen.
      if (g->x1 > g->x0)
        quads.push_back({x + g->xoff * k, baseline + g->yoff * k, x + g->xoff2 * k, baseline + g->yoff2 * k,
                         g->x0 * iw, g->y0 * ih, g->x1 * iw, g->y1 * ih});
      x += g->xadvance * k;
    }
  }
  return quads;
}

}  // namespace bs::render
