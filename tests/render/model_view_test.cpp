// A model shown on a UI element (a gun on its garage page): its shapes drawn inside the element's rectangle over
// what the UI drew behind it, framed to the rectangle whatever the model's size, turning with game time.
#include "picture.h"
#include "platform/ui/model_view.h"

namespace bs::test {
namespace {

bool red(Rgb c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; }

class ModelViewPicture : public PictureTest {
 protected:
  // A long red bar with a green cube at its front end, far behind the world's camera, shown on a 200×100 pixel
  // element in the middle of the picture.
  void SetUp() override {
    PictureTest::SetUp();
    GameObject& element = this->element("Gun", {0.5f, 0.5f}, {0, 0}, {800, 400});
    element.add<Image>().color = {0.1f, 0.12f, 0.3f, 1};
    view = &element.add<ModelView>();
    view->spin = 0;
    model = &scene().create("Model", &element);
    model->transform().setPosition({0, 0, -100});
    GameObject& bar = scene().create("Bar", model);
    bar.add<PrimitiveRenderer>().size = {0.1f, 0.2f, 1.0f};
    bar.get<PrimitiveRenderer>()->color = {0.9f, 0.1f, 0.1f, 1};
    GameObject& tip = scene().create("Tip", model);
    tip.transform().setLocalPosition({0, 0, 0.55f});
    tip.add<PrimitiveRenderer>().size = {0.1f, 0.1f, 0.1f};
    tip.get<PrimitiveRenderer>()->color = {0.1f, 0.9f, 0.1f, 1};
  }
  // The element's rectangle in the picture's pixels, top left first.
  static constexpr int kX0 = 60, kY0 = 40, kX1 = 260, kY1 = 140;

  // The widest run of the bar's red across a row of the picture.
  static int widestRed(const Picture& p) {
    int widest = 0;
    for (int y = 0; y < kHeight; ++y) {
      int left = kWidth, right = -1;
      for (int x = 0; x < kWidth; ++x)
        if (red(p.at(x, y))) left = std::min(left, x), right = std::max(right, x);
      widest = std::max(widest, right - left + 1);
    }
    return widest;
  }
  void runSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) engine.frame(0.02f);
  }

  ModelView* view = nullptr;
  GameObject* model = nullptr;
};

TEST_F(ModelViewPicture, TheModelIsDrawnInsideItsRectangleOverItsBackdrop) {
  Picture p = draw();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      bool in = x > kX0 && x < kX1 - 1 && y > kY0 && y < kY1 - 1;
      if (red(p.at(x, y))) ++(in ? inside : outside);
    }
  EXPECT_EQ(outside, 0) << "the model stays in its rectangle, and the world's camera does not see it";
  EXPECT_GT(inside, 300);
  // Side on, the bar fills most of the rectangle's width; around it the backdrop shows, not the sky.
  EXPECT_GT(widestRed(p), 120);
  EXPECT_LT(widestRed(p), kX1 - kX0);
  Rgb corner = p.at(kX0 + 3, kY0 + 3);
  EXPECT_TRUE(corner.b > 60 && corner.r < 40) << corner;
}

TEST_F(ModelViewPicture, AModelTenTimesTheSizeIsFramedAlike) {
  int small = widestRed(draw());
  model->transform().setLocalScale({10, 10, 10});
  EXPECT_NEAR(widestRed(draw()), small, 3);
}

TEST_F(ModelViewPicture, ItTurnsWithGameTimeByItsSpinAndStandsPosedWithout) {
  // A quarter turn between two pictures shows the bar side on in one and end on in the other.
  struct Case {
    float spin;
    bool turns;
  };
  for (Case c : {Case{0, false}, Case{90, true}, Case{-90, true}}) {
    SCOPED_TRACE("spin " + std::to_string(c.spin));
    view->spin = c.spin;
    int before = widestRed(draw());
    runSeconds(1.0f);
    int after = widestRed(draw());
    if (c.turns) {
      EXPECT_GT(std::max(before, after), 3 * std::min(before, after)) << before << " then " << after;
    } else {
      EXPECT_NEAR(after, before, 1);
    }
  }
}

TEST_F(ModelViewPicture, WhatTheUiDrawsAfterItCoversIt) {
  element("Cover", {0.5f, 0.5f}, {0, 0}, {200, 200}).add<Image>().color = {1, 1, 1, 1};
  Rgb middle = draw().at(kWidth / 2, kHeight / 2);
  EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 240) << middle;
}

}  // namespace
}  // namespace bs::test
