// What the left-handed player sees is what they touch: the mission's picture drawn with the window's overlay shows
// the fire button on the other side, and a finger on the button in that picture presses it. The same holds with a
// phone's safe area, the pad's cursor is drawn where it points, and a watched replay's controls are drawn where a
// tap or a click sets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/render/framebuffer.h"
#include "app/render/gl_renderer.h"
#include "app/render/screenshot.h"
#include "app/replay/watch_pace.h"
#include "app/window/input_router.h"
#include "app/window/touch_overlay.h"
#include "ui_fixture.h"

namespace bs::test {
namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Pixels {
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4]; }
  bool red(int x, int y) const { return at(x, y)[0] > 180 && at(x, y)[1] < 90 && at(x, y)[2] < 90; }
  bool white(int x, int y) const { return at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200; }
  // The colour of the replay's pace as picked.
  bool amber(int x, int y) const { return at(x, y)[0] > 150 && at(x, y)[0] - at(x, y)[1] > 50 && at(x, y)[2] < 80; }
  bool same(const Pixels& o, int x, int y) const { return std::equal(at(x, y), at(x, y) + 4, o.at(x, y)); }
};

// The middle of the pixels that pass `test`, and how many there are.
template <class Test>
std::pair<Vec2, long> middleOf(Test test) {
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (test(x, y)) sx += x, sy += y, ++n;
  return {n ? Vec2{static_cast<float>(sx) / n, static_cast<float>(sy) / n} : Vec2{}, n};
}

class LeftHandedPicture : public UiScene {
 protected:
  static void SetUpTestSuite() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }
  void SetUp() override {
    UiScene::SetUp();
    router.setScreen({kWidth, kHeight});
  }
  // The frame as the window draws it, with the overlay the window fills in from the router.
  Pixels draw(render::UiOverlay overlay) {
    Pixels p;
    std::string error;
    render::GlRenderer* renderer = offscreenRenderer(&error);
    if (!renderer) {
      ADD_FAILURE() << error;
      return p;
    }
    render::Framebuffer target;
    if (!target.resize(kWidth, kHeight, &error)) {
      ADD_FAILURE() << error;
      return p;
    }
    target.bind();
    renderer->draw(engine, kWidth, kHeight, 0, overlay);
    p.rgba = target.readOpaqueRgba();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p;
  }
  InputRouter router{engine, input()};
};

TEST_F(LeftHandedPicture, TheFireButtonIsDrawnWhereAFingerPressesIt) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5).gameObject().get<Image>()->color = {1, 0, 0, 1};  // bottom right
  router.controls.leftHanded = true;
  render::UiOverlay overlay;
  overlay.mirrored = router.mirrored();
  Pixels picture = draw(overlay);
  ASSERT_FALSE(picture.rgba.empty());

  // The red square's middle in the picture.
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture.red(x, y)) sx += x, sy += y, ++n;
  ASSERT_GT(n, 100) << "the fire button is on the picture";
  Vec2 middle{static_cast<float>(sx) / n, static_cast<float>(sy) / n};
  EXPECT_LT(middle.x, kWidth / 2) << "on the left, under the left thumb";
  EXPECT_GT(middle.y, kHeight / 2) << "still at the bottom";

  router.pointerDown(1, middle);
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
}

// On the desktop the captured mouse fires with its own buttons: the touch buttons leave the picture while it is
// captured, come back at a finger's touch and go again when the mouse looks around.
TEST_F(LeftHandedPicture, TheTouchButtonsHideWhileTheMouseIsCapturedAndShowAtATouch) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5).gameObject().get<Image>()->color = {1, 0, 0, 1};
  button("Ultra", {1000, 100}, {120, 120}, 6).gameObject().get<Image>()->color = {1, 0, 0, 1};
  auto redShown = [&](bool captured) {
    render::UiOverlay overlay = touchOverlay(router);
    overlay.touchButtonsHidden = !router.touchButtonsShown(captured);
    return middleOf([p = draw(overlay)](int x, int y) { return p.red(x, y); }).second;
  };
  long both = redShown(false);
  EXPECT_GT(both, 200) << "the fire and ultra buttons with a free cursor";
  EXPECT_EQ(redShown(true), 0) << "nothing of them while the mouse is captured";

  router.pointerDown(1, {100, 100});  // a finger on the screen, away from them
  router.pointerUp(1, {100, 100});
  EXPECT_EQ(redShown(true), both) << "back at a finger's touch";
  router.mouseLook({4, 0});
  EXPECT_EQ(redShown(true), 0) << "gone again once the mouse looks";

  // The captured mouse still fires through the hidden button.
  router.fire(true);
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  router.fire(false);
}

// The line that says the mouse is captured is read once, then fades out of the way.
TEST(MouseCapturedLine, FadesAfterAFewSeconds) {
  EXPECT_EQ(hintAlpha(0), 1.0f);
  EXPECT_EQ(hintAlpha(kHintSeconds - kHintFadeSeconds), 1.0f);
  EXPECT_GT(hintAlpha(kHintSeconds - kHintFadeSeconds / 2), 0.0f);
  EXPECT_LT(hintAlpha(kHintSeconds - kHintFadeSeconds / 2), 1.0f);
  EXPECT_EQ(hintAlpha(kHintSeconds), 0.0f);
  EXPECT_EQ(hintAlpha(60), 0.0f);
}

TEST_F(LeftHandedPicture, WithASafeAreaTheButtonIsDrawnInsideItWhereAFingerPressesIt) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5).gameObject().get<Image>()->color = {1, 0, 0, 1};  // bottom right
  // Rounded corners of a quarter of the screen's width on the right, a home bar of an eighth of its height.
  router.setScreen({kWidth, kHeight}, {0, kWidth / 4, kHeight / 8, 0});
  Pixels picture = draw(touchOverlay(router));
  ASSERT_FALSE(picture.rgba.empty());

  long sx = 0, sy = 0, n = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture.red(x, y)) {
        sx += x, sy += y, ++n;
        if (x >= kWidth * 3 / 4 || y >= kHeight * 7 / 8) ++outside;
      }
  ASSERT_GT(n, 50) << "the fire button is on the picture";
  EXPECT_EQ(outside, 0) << "nothing of it outside the safe area";
  Vec2 middle{static_cast<float>(sx) / n, static_cast<float>(sy) / n};
  router.pointerDown(1, middle);
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
}

TEST_F(LeftHandedPicture, ThePadsCursorIsDrawnWhereItPoints) {
  render::UiOverlay overlay;
  overlay.cursor = true;
  overlay.cursorAt = {80, 60};
  overlay.cursorRadius = 8;
  Pixels picture = draw(overlay);
  ASSERT_FALSE(picture.rgba.empty());
  EXPECT_TRUE(picture.white(80, 60));
  EXPECT_FALSE(picture.white(240, 120));
  overlay.cursor = false;
  EXPECT_FALSE(draw(overlay).white(80, 60));
}

using ReplayControlsPicture = LeftHandedPicture;

TEST_F(ReplayControlsPicture, EachIsDrawnWhereATapOrAClickSetsItAndNothingReachesTheGame) {
  startPlaying();
  button("UnderTheControls", {640, 560}, {1280, 200}, 7);  // a button of the game's where the controls are drawn
  replay::WatchPace pace;
  pace.began([](std::size_t) { return 0.02; }, 30);
  router.setWatch(&pace);
  EXPECT_FALSE(router.wantsMouseLook()) << "the cursor stays free to click the controls";

  for (int speed = 0; speed < replay::WatchPace::kSpeedCount; ++speed) {
    pace.setSpeed(speed);
    auto [middle, n] = middleOf([&, picture = draw(touchOverlay(router))](int x, int y) { return picture.amber(x, y); });
    ASSERT_GT(n, 20) << "speed " << speed << " is drawn as picked";
    pace.setSpeed((speed + 1) % replay::WatchPace::kSpeedCount);
    router.pointerDown(1, middle);
    router.pointerUp(1, middle);
    EXPECT_EQ(pace.speed(), speed) << "a finger where speed " << speed << " is drawn picks it";
  }

  Pixels running = draw(touchOverlay(router));
  pace.togglePause();
  Pixels paused = draw(touchOverlay(router));
  auto [pause, n] = middleOf([&](int x, int y) { return !running.same(paused, x, y); });
  ASSERT_GT(n, 20) << "the pause button shows whether the replay is paused";
  router.pointerDown(InputRouter::kMouse, pause);
  router.pointerUp(InputRouter::kMouse, pause);
  EXPECT_FALSE(pace.paused()) << "a click on it resumes";
  router.pointerDown(1, pause);
  EXPECT_TRUE(pace.paused()) << "a tap pauses";

  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{}) << "the replay plays its own input";

  // BACK, drawn at the end of the row, asks to leave; so do Escape and a pad's B through the router.
  render::PixelRect back = render::watchButtons({kWidth, kHeight}, {})[render::kBackButton];
  Vec2 at{back.x + back.width / 2, back.y + back.height / 2};
  EXPECT_FALSE(draw(touchOverlay(router)).same(Pixels{draw({})}, static_cast<int>(at.x), static_cast<int>(at.y)))
      << "BACK is drawn";
  router.pointerDown(2, at);
  router.pointerUp(2, at);
  EXPECT_TRUE(pace.leaveAsked());
  pace.began([](std::size_t) { return 0.02; }, 30);
  EXPECT_FALSE(pace.leaveAsked());
  EXPECT_TRUE(router.leaveReplay());
  EXPECT_TRUE(pace.leaveAsked());
  pace.ended();
  EXPECT_FALSE(router.leaveReplay()) << "nothing to leave once the watch is over";
}

}  // namespace
}  // namespace bs::test
