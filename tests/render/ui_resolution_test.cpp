// The interface is drawn at the picture's full size whatever the 3D view's render scale: a phone that draws its
// world at a third of its pixels to hold the frame rate still shows sharp labels and buttons, pixel for pixel the
// same as at full scale, while the world under them is drawn smaller and stretched.
#include <algorithm>

#include "app/render/framebuffer.h"
#include "app/render/gl_renderer.h"
#include "picture.h"

namespace bs::test {
namespace {

class UiResolution : public PictureTest {
 protected:
  Picture drawAt(float worldScale) {
    Picture p{kWidth, kHeight, {}};
    std::string error;
    render::GlRenderer* renderer = offscreenRenderer(&error);
    render::Framebuffer target;
    if (!renderer || !target.resize(kWidth, kHeight, &error)) {
      ADD_FAILURE() << error;
      p.rgba.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
      return p;
    }
    target.bind();
    renderer->draw(engine, kWidth, kHeight, 0, {}, worldScale);
    p.rgba = target.readOpaqueRgba();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p;
  }
  // Pixels that differ between the two pictures inside [x0, x1) × [y0, y1).
  static int differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb p = a.at(x, y), q = b.at(x, y);
        if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
      }
    return n;
  }
};

TEST_F(UiResolution, TheInterfaceKeepsEveryPixelWhenTheWorldIsDrawnSmaller) {
  // A striped wall filling the view, and a label on an opaque plate in the top-left quarter of the picture.
  for (int i = 0; i < 8; ++i)
    primitive("Stripe" + std::to_string(i), "box", {-3.5f + static_cast<float>(i), 1, 2}, {0.5f, 6, 0.2f},
              i % 2 ? Color{0.9f, 0.9f, 0.9f, 1} : Color{0.1f, 0.1f, 0.1f, 1});
  GameObject& label = element("Label", {0, 1}, {40, -40}, {480, 200});
  label.add<Image>().color = {0.1f, 0.2f, 0.3f, 1};
  Text& text = label.add<Text>();
  text.text = "SHARP 42";
  text.fontSize = 96;

  Picture full = drawAt(1), small = drawAt(0.34f);
  // The label's plate covers x 10..130, y 10..60 of the 320×180 picture.
  EXPECT_EQ(differing(full, small, 12, 12, 128, 58), 0) << "the label as sharp as at full scale";
  EXPECT_GT(full.countDifferent(12, 12, 128, 58, toRgb({0.1f, 0.2f, 0.3f, 1})), 50) << "the label's text is drawn";
  EXPECT_GT(differing(full, small, 0, 90, kWidth, kHeight), 100) << "the world under it drawn smaller";
}

}  // namespace
}  // namespace bs::test
