// Where UI elements land on the screen and which button a touch reaches.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

namespace bs {
namespace {

RectTransform& rect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  auto& r = o.add<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  r.pivot = pivot;
  return r;
}

TEST(Layout, AnchorsSizeAndPivotPlaceARectangleInItsParent) {
  Engine engine;
  GameObject& o = engine.newScene().create("A");
  Rect parent{0, 0, 1280, 720};
  // A fixed-size box in the middle, moved right.
  EXPECT_EQ(placeInParent(rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 80}), parent), (Rect{640, 320, 840, 400}));
  // Stretched across the top with a margin: the size grows from the anchors' span.
  GameObject& bar = engine.scene()->create("Bar");
  EXPECT_EQ(placeInParent(rect(bar, {0, 1}, {1, 1}, {0, -10}, {-40, 100}, {0.5f, 1}), parent), (Rect{20, 610, 1260, 710}));
  // The pivot at the bottom-left corner puts that corner at the anchor.
  GameObject& corner = engine.scene()->create("Corner");
  EXPECT_EQ(placeInParent(rect(corner, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {0, 0}), parent), (Rect{10, 20, 60, 70}));
}

class Taps : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene& s = engine.newScene();
    canvas = &s.create("Canvas");
    canvas->add<Canvas>();
    play = &s.create("Play", canvas);
    rect(*play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    play->add<Image>();
    play->add<Button>();
    label = &s.create("Label", play);
    rect(*label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->add<Text>();
  }
  Engine engine;
  GameObject* canvas = nullptr;
  GameObject* play = nullptr;
  GameObject* label = nullptr;
};

TEST_F(Taps, ATouchOnAButtonOrItsLabelReachesTheButton) {
  TapResult centre = tapAt(*engine.scene(), {0.5f, 0.5f});
  EXPECT_EQ(centre.hit, play) << "a text does not catch touches; the button under it does";
  EXPECT_EQ(centre.button, play->get<Button>().get());
  EXPECT_EQ(tapAt(*engine.scene(), {0.1f, 0.1f}).button, nullptr);
}

TEST_F(Taps, TheTopMostElementWinsAndAnOverlayBlocksWhatIsUnderIt) {
  GameObject& overlay = engine.scene()->create("Loading", canvas);
  rect(overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  overlay.add<Image>();
  TapResult blocked = tapAt(*engine.scene(), {0.5f, 0.5f});
  EXPECT_EQ(blocked.hit, &overlay);
  EXPECT_EQ(blocked.button, nullptr);
  overlay.setActive(false);
  EXPECT_EQ(tapAt(*engine.scene(), {0.5f, 0.5f}).hit, play);
}

TEST_F(Taps, AHigherCanvasIsOnTopWhateverTheSceneOrder) {
  GameObject& lower = engine.scene()->create("Lower");
  lower.add<Canvas>().sortOrder = -1;
  GameObject& cover = engine.scene()->create("Cover", &lower);
  rect(cover, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  cover.add<Image>();
  EXPECT_EQ(tapAt(*engine.scene(), {0.5f, 0.5f}).hit, play);
}

TEST_F(Taps, TouchesAreFromTheTopLeftAndTheLayoutFromTheBottomLeft) {
  play->get<RectTransform>()->anchorMin = {0, 1};
  play->get<RectTransform>()->anchorMax = {0, 1};
  play->get<RectTransform>()->pivot = {0, 1};  // the top-left corner of the screen
  EXPECT_EQ(tapAt(*engine.scene(), {0.05f, 0.05f}).hit, play);
  EXPECT_EQ(tapAt(*engine.scene(), {0.05f, 0.95f}).hit, nullptr);
}

TEST_F(Taps, ScaleShrinksTheRectangleAboutItsPivotAndTheChildrenWithIt) {
  play->transform().setLocalScale({0.5f, 0.5f, 1});
  std::vector<UiElement> elements = layoutUi(*engine.scene(), {1280, 720});
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[1].rect, (Rect{590, 335, 690, 385}));
  EXPECT_EQ(elements[2].rect, (Rect{590, 335, 690, 385})) << "the label fills its scaled button";
}

TEST_F(Taps, AReferenceLayoutStretchesOverAScreenOfAnotherSize) {
  std::vector<UiElement> elements = layoutUi(*engine.scene(), {2560, 1440});
  EXPECT_EQ(elements[1].rect, (Rect{1080, 620, 1480, 820}));
}

}  // namespace
}  // namespace bs
