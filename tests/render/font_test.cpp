// Label text: decoding, wrapping at the label's width and centring in its rectangle.
#include <gtest/gtest.h>

#include "app/render/font.h"

namespace bs::render {
namespace {

// Loaded on first use and shared by the tests after it. A failed load is reported in whichever
// test asks first.
const FontAtlas& font() {
  static FontAtlas f = [] {
    FontAtlas a;
    std::string error;
    EXPECT_TRUE(a.load(kDefaultFontPath, &error)) << error;
    return a;
  }();
  return f;
}

TEST(Utf8, DecodesWhatTheFontCanShowAndMarksBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  // 0xC3 0xA9 carries the bits 00011 and 101001, which make 0xE9. A broken byte costs one '?' and
  // the "b" after it survives; that literal is split because "\xffb" would be read as a single hex
  // escape.
  const Case cases[] = {
      {"Hi", {'H', 'i'}},
      {"caf\xc3\xa9", {'c', 'a', 'f', 0xE9}},
      {"\xe2\x82\xac", {0x20AC}},
      {"a\xff" "b", {'a', '?', 'b'}},
      {"\xc3", {'?'}},  // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.codepoints) << c.text;
}

TEST(Font, AMissingFontFileIsReported) {
  FontAtlas a;
  std::string error;
  EXPECT_FALSE(a.load("/nonexistent/font.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(Font, TextGrowsWithItsLengthAndSize) {
  EXPECT_GT(font().measure("Hello", 32), font().measure("Hell", 32));
  EXPECT_NEAR(font().measure("Hello", 64), 2 * font().measure("Hello", 32), 0.01f);
  EXPECT_EQ(font().measure("", 32), 0.0f);
}

TEST(Font, WordsWrapAtTheWidthAndLineBreaksAreKept) {
  float word = font().measure("mission", 20);
  // Two and a half words of width hold two words and the space between them, but not a third.
  std::vector<std::string> lines = font().wrap("mission mission mission", 20, word * 2.5f);
  EXPECT_EQ(lines, (std::vector<std::string>{"mission mission", "mission"}));
  EXPECT_EQ(font().wrap("one\ntwo", 20, 1000), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(font().wrap("unbreakable", 20, 5), (std::vector<std::string>{"unbreakable"})) << "a long word stays whole";
}

TEST(Font, LinesAreCentredInTheRectangle) {
  // Left, top, width and height, so the centre is at 100 + 400/2 = 300 and 50 + 200/2 = 150. The
  // tolerances leave room because the quads bound the letters' marks, which need not be centred on
  // the line.
  PixelRect rect{100, 50, 400, 200};
  std::vector<GlyphQuad> quads = font().layout("Play", 40, rect);
  ASSERT_EQ(quads.size(), 4u);
  // The outer quads give the left and right ends, but top and bottom need the loop, as the letters
  // differ in height and the "y" hangs below the others.
  float left = quads.front().x0, right = quads.back().x1, top = 1e9f, bottom = -1e9f;
  for (const GlyphQuad& q : quads) {
    top = std::min(top, q.y0);
    bottom = std::max(bottom, q.y1);
  }
  EXPECT_NEAR((left + right) / 2, 300, 4);
  EXPECT_NEAR((top + bottom) / 2, 150, 8);
  EXPECT_EQ(font().layout("   ", 40, rect).size(), 0u) << "spaces leave no marks";
}

}  // namespace
}  // namespace bs::render
