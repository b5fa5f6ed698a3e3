// A pad read whole each frame, as the browser reads navigator.getGamepads() in its "standard" mapping: the same
// Gamepad as SDL's pads feed, so the sticks walk and look, the trigger and A fire, Start pauses and the D-pad
// steers the cursor, without SDL.
#include <vector>

#include "app/window/gamepad.h"
#include "app/window/input_router.h"
#include "ui_fixture.h"

namespace bs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A browser's reading of a standard pad: four axes and seventeen buttons, each with how far it is down.
struct Reading {
  std::vector<double> axes = std::vector<double>(4, 0.0);
  std::vector<double> values = std::vector<double>(17, 0.0);
  Reading& axis(int i, double v) {
    axes[i] = v;
    return *this;
  }
  Reading& button(int i, double v = 1) {
    values[i] = v;
    return *this;
  }
  PadState state() const {
    bool held[17];
    for (int i = 0; i < 17; ++i) held[i] = values[i] > 0.5;
    return standardPad(axes.data(), static_cast<int>(axes.size()), values.data(), held, static_cast<int>(values.size()));
  }
};

class PolledPad : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    router.setScreen({1280, 720});
    pad.plug(kPad, "Standard Gamepad");
  }
  // The page's animation frame: the pad read, its step, the engine's frame.
  void frames(const Reading& r, int n = 1) {
    for (int i = 0; i < n; ++i) {
      pad.read(kPad, r.state());
      pad.tick(kFrame);
      engine.frame(kFrame);
    }
  }
  static constexpr int kPad = 0;  // the browser's index of the pad
  InputRouter router{engine, input()};
  Gamepad pad{engine, router};
};

TEST_F(PolledPad, TheStandardMappingsSticksWalkAndLook) {
  startPlaying();
  frames(Reading{}.axis(1, -1));  // the left stick forward
  EXPECT_NEAR(input().move.y, 1.0f, 1e-3f);
  EXPECT_NEAR(input().move.x, 0.0f, 1e-3f);
  frames(Reading{}.axis(0, 1));
  EXPECT_NEAR(input().move.x, 1.0f, 1e-3f);
  input().look = {};
  pad.read(kPad, Reading{}.axis(2, 1).state());  // the right stick to the right
  pad.tick(0.1f);
  EXPECT_NEAR(input().look.x, router.padDegreesPerSecond * 0.1f, 0.01f);
  EXPECT_EQ(input().move, (Vec2{0, 0})) << "the left stick came back to the middle";
}

TEST_F(PolledPad, TheTriggerByHowFarItIsDownAndAFireOncePerPull) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  frames(Reading{}.button(7, 0.8), 5);  // held over five readings
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  for (double v : {0.45, 0.55, 0.45}) frames(Reading{}.button(7, v));  // wavering: not let go
  frames(Reading{});
  frames(Reading{}.button(0), 3);  // A
  frames(Reading{});
  frames(Reading{}.button(6, 1));  // the left trigger is not the fire trigger
  EXPECT_EQ(gPressed, (std::vector<std::string>{"5", "5"}));
}

TEST_F(PolledPad, EachStandardButtonDoesWhatItsNameSays) {
  startPlaying();
  addPauseScreen();
  button("Fire", {1180, 100}, {160, 160}, 5);
  button("Ultra", {1000, 100}, {120, 120}, 6);
  struct Case {
    int standard;
    std::vector<std::string> pressed;
    int pauses;
  };
  const Case cases[] = {
      {0, {"5"}, 0},  // A
      {1, {}, 0},     // B does nothing in a mission
      {3, {"6"}, 0},  // Y
      {5, {"6"}, 0},  // the right shoulder
      {4, {}, 0},     // the left shoulder does nothing
      {9, {}, 1},     // Start
      {8, {}, 0},     // back does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard);
    gPressed.clear();
    gPauseCalls = 0;
    frames(Reading{}.button(c.standard), 2);
    frames(Reading{});
    EXPECT_EQ(gPressed, c.pressed);
    EXPECT_EQ(gPauseCalls, c.pauses);
  }
}

TEST_F(PolledPad, TheDpadSteersTheCursorInMenus) {
  struct Case {
    int standard;
    Vec2 towards;  // on the screen, y down
  };
  for (const Case c : {Case{12, {0, -1}}, Case{13, {0, 1}}, Case{14, {-1, 0}}, Case{15, {1, 0}}}) {
    SCOPED_TRACE(c.standard);
    Vec2 before = pad.cursor();
    frames(Reading{}.button(c.standard), 10);
    frames(Reading{});
    Vec2 moved = pad.cursor() - before;
    EXPECT_GT(moved.x * c.towards.x + moved.y * c.towards.y, 50.0f);
    EXPECT_NEAR(moved.x * c.towards.y - moved.y * c.towards.x, 0.0f, 1e-3f) << "straight that way";
  }
}

TEST_F(PolledPad, AStickHeldThroughALostFocusCountsAsCentredUntilItMoves) {
  startPlaying();
  Reading lean = Reading{}.axis(1, -1);
  frames(lean);
  ASSERT_GT(input().move.y, 0.9f);
  router.releaseAll();
  pad.releaseAll();
  frames(lean, 3);
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  frames(Reading{}.axis(1, -0.9));
  EXPECT_GT(input().move.y, 0.8f);
}

TEST_F(PolledPad, APadWithFewerPartsReadsTheRestAtRest) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  const double axes[] = {0, -1};
  const double values[] = {1, 0, 0, 0, 0, 0};  // A held; no triggers
  const bool held[] = {true, false, false, false, false, false};
  pad.read(kPad, standardPad(axes, 2, values, held, 6));
  pad.tick(kFrame);
  engine.frame(kFrame);
  EXPECT_NEAR(input().move.y, 1.0f, 1e-3f);
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
}

TEST_F(PolledPad, AReadingOfAPadNotPluggedInIsIgnored) {
  startPlaying();
  pad.unplug(kPad);
  frames(Reading{}.axis(1, -1));
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  EXPECT_EQ(pad.connected(), 0);
}

}  // namespace
}  // namespace bs::test
