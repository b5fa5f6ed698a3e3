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

// A phone's safe area, fullscreen in landscape: a notch of 60 pixels on the left, rounded corners of 90 on the
// right, a home bar of 45 at the bottom.
constexpr Vec2 kScreen{1280, 720};
constexpr Insets kPhone{0, 90, 45, 60};

class SafeArea : public Taps {
 protected:
  void SetUp() override {
    Taps::SetUp();
    fire = &engine.scene()->create("Fire", canvas);
    rect(*fire, {1, 0}, {1, 0}, {-60, 60}, {180, 180}, {1, 0});  // as the HUD's: 60 in from the bottom-right corner
    fire->get<RectTransform>()->leftHandedMirror = true;
    fire->add<Image>();
    fire->add<Button>();
  }
  Rect placed(GameObject* o, bool mirrored, const Insets& safe) {
    for (const UiElement& e : layoutUi(*engine.scene(), kScreen, mirrored, safe))
      if (e.object == o) return e.rect;
    ADD_FAILURE() << o->name() << " is not laid out";
    return {};
  }
  // The touch at the middle of a rectangle of the layout.
  Vec2 middle(const Rect& r) { return {(r.x0 + r.x1) / 2 / kScreen.x, 1 - (r.y0 + r.y1) / 2 / kScreen.y}; }
  GameObject* fire = nullptr;
};

TEST_F(SafeArea, TheCanvasesAreStretchedOverTheSafeAreaOnly) {
  EXPECT_EQ(placed(canvas, false, kPhone), (Rect{60, 45, 1190, 720}));
  // The reference layout's 1280×720 over the 1130×675 left: the button keeps its 60 from the safe area's corner,
  // in the same proportion.
  EXPECT_EQ(placed(fire, false, kPhone), (Rect{978.125f, 101.25f, 1137.03125f, 270}));
  EXPECT_EQ(placed(fire, false, {}), (Rect{1040, 60, 1220, 240})) << "no insets, no change";
}

TEST_F(SafeArea, ATouchFindsAButtonWhereItIsDrawn) {
  Rect before = placed(fire, false, {}), after = placed(fire, false, kPhone);
  EXPECT_EQ(tapAt(*engine.scene(), middle(after), kScreen, false, kPhone).button, fire->get<Button>().get());
  // Where the button was without the insets, beside its new place: nothing there now.
  Vec2 old{(after.x1 + before.x1) / 2 / kScreen.x, middle(before).y};
  EXPECT_EQ(tapAt(*engine.scene(), old, kScreen, false, {}).button, fire->get<Button>().get());
  EXPECT_EQ(tapAt(*engine.scene(), old, kScreen, false, kPhone).button, nullptr);
}

TEST_F(SafeArea, TheLeftHandedLayoutIsMirroredWithinTheSafeArea) {
  Insets notchLeft{0, 0, 0, 100};
  Rect mirrored = placed(fire, true, notchLeft);
  // Laid out over 100..1280 (x 1058.75..1224.6875), then mirrored about the middle of that span.
  EXPECT_EQ(mirrored, (Rect{155.3125f, 60, 321.25f, 240}));
  EXPECT_GE(mirrored.x0, notchLeft.left) << "clear of the notch";
  EXPECT_EQ(tapAt(*engine.scene(), middle(mirrored), kScreen, true, notchLeft).button, fire->get<Button>().get());
}

TEST_F(SafeArea, AnInsetIsNeverNegativeNorMoreThanAQuarterOfTheScreen) {
  struct Case {
    Insets safe;
    Rect area;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 1280, 720}},
      {{-10, -10, -10, -10}, {0, 0, 1280, 720}},
      {{9999, 0, 0, 0}, {0, 0, 1280, 540}},
      {{0, 0, 0, 2000}, {320, 0, 1280, 720}},
      {{0, 330, 200, 0}, {0, 180, 960, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.safe.top << " " << c.safe.right << " " << c.safe.bottom << " " << c.safe.left);
    EXPECT_EQ(safeRect(kScreen, c.safe), c.area);
    EXPECT_EQ(placed(canvas, false, c.safe), c.area);
  }
}

}  // namespace
}  // namespace bs
