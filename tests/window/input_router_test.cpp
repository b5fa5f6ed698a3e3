// Fingers, the mouse and keys as the game receives them: taps on buttons, the floating joystick, dragging the view.
#include "app/window/input_router.h"

#include <cmath>

#include "platform/render/pointer.h"
#include "platform/ui/layout.h"
#include "ui_fixture.h"

namespace bs::test {
namespace {

// The screen is 1280×720 pixels, origin top-left; buttons are placed from the bottom-left.
class InputRouterTest : public UiScene {
 protected:
  // At this screen size a button centred at (x, y) is touched at (x, 720 - y), because fingers
  // count y from the top. A button at (1180, 100) therefore takes a finger at (1180, 620).
  void SetUp() override {
    UiScene::SetUp();
    router.setScreen({1280, 720});
  }
  // The router writes into the shared input() object, so the tests drive the router and then read
  // the resulting move and look from input().
  InputRouter router{engine, input()};
};

TEST_F(InputRouterTest, InAMenuATapActsWhenTheFingerLiftsOverTheSameButton) {
  button("Play", {640, 360}, {200, 100}, 1);
  router.pointerDown(7, {640, 360});
  frame();
  EXPECT_TRUE(gPressed.empty()) << "nothing while the finger is down";
  EXPECT_NE(router.pressedButton(), nullptr) << "but the button shows pressed";
  // The finger lifts 10 pixels off the middle on both axes, still inside the button's 540..740 by
  // 310..410, so a small slide does not spoil the tap.
  router.pointerUp(7, {650, 370});
  EXPECT_TRUE(gPressed.empty()) << "the press runs in the next frame's input step";
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"1"});
}

TEST_F(InputRouterTest, SlidingOffAButtonOrOntoAnotherCancelsTheTap) {
  button("A", {300, 360}, {200, 100}, 1);
  button("B", {900, 360}, {200, 100}, 2);
  router.pointerDown(1, {300, 360});
  // A spans x 200..400 and B spans 800..1000, so 600 lies in the gap between them and the pressed
  // look has to go at once, before the finger lifts.
  router.pointerMove(1, {600, 360});
  EXPECT_EQ(router.pressedButton(), nullptr);
  router.pointerUp(1, {600, 360});
  // The second finger lands on A and lifts on B with no move in between, so the release itself
  // must compare the button under it with the one first touched. Neither may act.
  router.pointerDown(2, {300, 360});
  router.pointerUp(2, {900, 360});
  frame();
  EXPECT_TRUE(gPressed.empty());
}

TEST_F(InputRouterTest, TheTopmostImageCatchesTheTap) {
  button("Under", {640, 360}, {200, 100}, 1);
  GameObject& overlay = cover();
  router.pointerDown(1, {640, 360});
  router.pointerUp(1, {640, 360});
  frame();
  EXPECT_TRUE(gPressed.empty()) << "a loading overlay covers the menu";
  // The same tap is repeated with the overlay inactive, which shows that the overlay blocked the
  // first one and that the blocked tap was not kept for later.
  overlay.setActive(false);
  router.pointerDown(1, {640, 360});
  router.pointerUp(1, {640, 360});
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"1"});
}

TEST_F(InputRouterTest, AButtonThatIsNotInteractableDoesNothing) {
  button("Locked", {640, 360}, {200, 100}, 1).interactable = false;
  router.pointerDown(1, {640, 360});
  router.pointerUp(1, {640, 360});
  frame();
  EXPECT_TRUE(gPressed.empty());
}

TEST_F(InputRouterTest, InPlayAFireButtonActsAsTheFingerLands) {
  startPlaying();
  // The button lies in the right half, where a finger would otherwise drag the view, so this also
  // relies on buttons being tried before the view.
  button("Fire", {1180, 100}, {160, 160}, 5);
  router.pointerDown(3, {1180, 620});
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  EXPECT_NE(router.pressedButton(), nullptr) << "it shows pressed while held";
  router.pointerUp(3, {1180, 620});
  frame();
  // gPressed is not cleared after the first check, so a size of 1 covers both the landing and the
  // lift.
  EXPECT_EQ(gPressed.size(), 1u) << "and not again when it lifts";
}

TEST_F(InputRouterTest, WhilePausedButtonsActOnReleaseAgain) {
  startPlaying();
  button("Resume", {640, 360}, {200, 100}, 9);
  // A time scale of zero takes the router out of play although the mission is still loaded, and
  // that switches buttons from acting on landing to acting on release.
  engine.setTimeScale(0);
  EXPECT_FALSE(router.inPlay());
  router.pointerDown(1, {640, 360});
  frame();
  EXPECT_TRUE(gPressed.empty());
  router.pointerUp(1, {640, 360});
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"9"});
}

TEST_F(InputRouterTest, TheLeftHalfHoldsAFloatingJoystickWhereTheFingerLands) {
  startPlaying();
  router.pointerDown(1, {300, 500});
  EXPECT_TRUE(router.joystickActive());
  EXPECT_EQ(router.joystickBase(), (Vec2{300, 500}));
  // The radius is asked of the router and used as the unit for the moves below, so the expected
  // values hold whatever its size in pixels.
  float r = router.joystickRadius();
  router.pointerMove(1, {300 + r * 0.5f, 500});
  EXPECT_NEAR(input().move.x, 0.5f, 1e-4f);
  EXPECT_NEAR(input().move.y, 0.0f, 1e-4f);
  // Three radii up would give a move of length 3, which is cut to 1. Screen y grows downwards
  // while move.y grows forwards, so a smaller y on the screen means a positive move.y.
  router.pointerMove(1, {300, 500 - 3 * r});  // far up the screen: full speed ahead, no further
  EXPECT_NEAR(input().move.x, 0.0f, 1e-4f);
  EXPECT_NEAR(input().move.y, 1.0f, 1e-4f);
  router.pointerUp(1, {300, 500 - 3 * r});
  EXPECT_FALSE(router.joystickActive());
  EXPECT_EQ(input().move, (Vec2{0, 0}));
}

TEST_F(InputRouterTest, TheRightHalfDragsTheView) {
  startPlaying();
  router.pointerDown(2, {900, 300});
  // 72 pixels of 720 is 0.1. The horizontal drag is also measured against the screen's height, so
  // a given distance turns the view equally far on both axes.
  router.pointerMove(2, {972, 300});  // a tenth of the screen's height to the right
  router.pointerMove(2, {972, 264});  // a twentieth up
  // Look adds up over moves: the second one was purely vertical, yet look.x still holds the 0.1
  // from the first.
  EXPECT_NEAR(input().look.x, router.dragDegreesPerScreen * 0.1f, 1e-3f);
  EXPECT_NEAR(input().look.y, router.dragDegreesPerScreen * 0.05f, 1e-3f);
  EXPECT_FALSE(router.joystickActive());
  EXPECT_EQ(input().move, (Vec2{0, 0}));
}

TEST_F(InputRouterTest, TwoFingersMoveAndLookAtOnce) {
  startPlaying();
  router.pointerDown(1, {200, 400});
  router.pointerDown(2, {1000, 400});
  router.pointerMove(1, {200, 400 - router.joystickRadius()});
  router.pointerMove(2, {1036, 400});
  EXPECT_NEAR(input().move.y, 1.0f, 1e-4f);
  EXPECT_GT(input().look.x, 0.0f);
  router.pointerDown(3, {100, 100});  // a second finger on the left while the joystick is held drags the view
  // Finger 2 moved only sideways, so the negative look.y can come only from finger 3 sliding 36
  // pixels down.
  router.pointerMove(3, {100, 136});
  EXPECT_LT(input().look.y, 0.0f);
}

// The same gestures as in play, but startPlaying() is not called, so both halves of the screen
// must leave the input untouched.
TEST_F(InputRouterTest, OutsidePlayFingersNeitherMoveNorLook) {
  router.pointerDown(1, {300, 500});
  router.pointerMove(1, {400, 400});
  router.pointerDown(2, {900, 300});
  router.pointerMove(2, {1000, 300});
  EXPECT_FALSE(router.joystickActive());
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  EXPECT_EQ(input().look, (Vec2{0, 0}));
}

TEST_F(InputRouterTest, AScreenResizedDuringADragKeepsWhatTheFingersHoldInPlace) {
  startPlaying();
  router.pointerDown(1, {300, 500});  // the joystick
  router.pointerDown(2, {900, 300});  // the view
  router.pointerMove(1, {300, 500 - router.joystickRadius() * 0.5f});
  // The page draws at half the pixels to keep its frame rate: the same places on the screen, at half the numbers.
  router.setScreen({640, 360});
  // No finger has moved since the resize: the router itself scales the joystick's base from (300,
  // 500) to (150, 250), and the move stays at half.
  EXPECT_EQ(router.joystickBase(), (Vec2{150, 250}));
  EXPECT_NEAR(input().move.y, 0.5f, 1e-4f) << "still half ahead";
  // (900, 300) on the old screen is (450, 150) on the new one. Had the router kept the finger's
  // last position in old pixels, this would count as a jump of 450 pixels to the left.
  router.pointerMove(2, {450, 150});  // the view finger has not moved on the screen
  EXPECT_EQ(input().look, (Vec2{0, 0}));
  // 36 pixels of the new height of 360 is again 0.1, so the view turns as far as it did for 72
  // pixels of 720.
  router.pointerMove(2, {486, 150});  // a tenth of the screen's height right
  EXPECT_NEAR(input().look.x, router.dragDegreesPerScreen * 0.1f, 1e-3f);
  router.pointerMove(1, {150, 250 - router.joystickRadius()});  // the radius, too, goes with the screen
  EXPECT_NEAR(input().move.y, 1.0f, 1e-4f);
}

TEST_F(InputRouterTest, KeysMoveAtFullSpeedInEveryDirection) {
  struct Case {
    KeyMove keys;
    Vec2 move;
  };
  // One over the square root of two: forward and right together give (1, 1), which is scaled back
  // to length 1 so that diagonals are no faster.
  const float d = 0.70710678f;
  // The flags stand for forward, back, left and right, as the expected moves show. In the last
  // case opposite keys cancel, and the zero vector must stay zero instead of being divided by its
  // own length.
  const Case cases[] = {
      {{true, false, false, false}, {0, 1}},  {{false, true, false, false}, {0, -1}},
      {{false, false, true, false}, {-1, 0}}, {{false, false, false, true}, {1, 0}},
      {{true, false, false, true}, {d, d}},   {{true, true, false, false}, {0, 0}},
  };
  for (const Case& c : cases) {
    // A call replaces the state of all four keys, so nothing needs to be released between cases.
    router.keys(c.keys);
    EXPECT_NEAR(input().move.x, c.move.x, 1e-5f);
    EXPECT_NEAR(input().move.y, c.move.y, 1e-5f);
  }
}

TEST_F(InputRouterTest, TheJoystickWinsOverKeysAndLettingGoOfItGivesThemBack) {
  startPlaying();
  router.keys({true, false, false, false});
  router.pointerDown(1, {300, 500});
  // The joystick is still centred, yet its zero already replaces the held forward key: holding it
  // is enough, it need not be pushed.
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  router.pointerUp(1, {300, 500});
  // The router remembered the key while the joystick was held, so the move returns without another
  // call to keys().
  EXPECT_EQ(input().move, (Vec2{0, 1}));
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfEverything) {
  startPlaying();
  router.keys({true, false, false, true});
  router.pointerDown(1, {300, 500});
  router.jump(true);
  router.padMove({0.5f, 0.5f});
  // Keys, joystick, jump and pad are all held here. Clearing just the joystick would let the
  // remembered keys move the player again, so every source has to be forgotten together.
  router.releaseAll();
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  EXPECT_FALSE(input().jump);
  EXPECT_FALSE(router.joystickActive());
}

TEST_F(InputRouterTest, ThePointerFollowsTheMouseOrTheLastFinger) {
  // No button is down: a bare mouse move is enough. 320 / 1280 gives 0.25, and 1 - 180 / 720 gives
  // 0.75 because y is flipped.
  router.pointerMove(InputRouter::kMouse, {320, 180});
  EXPECT_EQ(pointerPosition(), (Vec2{0.25f, 0.75f})) << "measured from the bottom-left, as camera rays take it";
  router.pointerDown(4, {1280, 720});
  EXPECT_EQ(pointerPosition(), (Vec2{1, 0}));
  router.mouseLook({5, 5});
  EXPECT_EQ(pointerPosition(), (Vec2{0.5f, 0.5f})) << "the captured mouse aims through the middle";
}

TEST_F(InputRouterTest, TheCapturedMouseTurnsTheView) {
  // A negative y is a movement up the screen and gives a positive look.y, the same sense as
  // dragging a finger up.
  router.mouseLook({10, -4});
  EXPECT_NEAR(input().look.x, 10 * router.mouseDegreesPerPixel, 1e-5f);
  EXPECT_NEAR(input().look.y, 4 * router.mouseDegreesPerPixel, 1e-5f);
}

TEST_F(InputRouterTest, SensitivityAndInvertedLookTuneTheMouseAndTheDrag) {
  startPlaying();
  struct Case {
    float sensitivity;
    bool invert;
    Vec2 factor;  // of the look with the default controls
  };
  // Inverting flips just the vertical part. At sensitivity 0.5 inverted, a mouse step of (10, -4)
  // looks 5 pixels' worth right and 2 down, where the default is 10 right and 4 up.
  const Case cases[] = {{1, false, {1, 1}}, {2, false, {2, 2}}, {0.5f, true, {0.5f, -0.5f}}, {1, true, {1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sensitivity) + (c.invert ? " inverted" : ""));
    router.controls.lookSensitivity = c.sensitivity;
    router.controls.invertLook = c.invert;
    input().look = {};
    router.mouseLook({10, -4});
    EXPECT_NEAR(input().look.x, 10 * router.mouseDegreesPerPixel * c.factor.x, 1e-4f);
    EXPECT_NEAR(input().look.y, 4 * router.mouseDegreesPerPixel * c.factor.y, 1e-4f);
    // Look adds up, so the mouse's share is cleared before the drag is measured.
    input().look = {};
    router.pointerDown(2, {900, 300});
    router.pointerMove(2, {972, 264});  // a tenth of the screen's height right, a twentieth up
    // The finger is lifted so that the next case can start a new drag with the same id.
    router.pointerUp(2, {972, 264});
    EXPECT_NEAR(input().look.x, router.dragDegreesPerScreen * 0.1f * c.factor.x, 1e-3f);
    EXPECT_NEAR(input().look.y, router.dragDegreesPerScreen * 0.05f * c.factor.y, 1e-3f);
  }
}

TEST_F(InputRouterTest, LeftHandedTheRightHalfWalksAndTheLeftHalfLooks) {
  startPlaying();
  router.controls.leftHanded = true;
  router.pointerDown(1, {1000, 500});
  EXPECT_TRUE(router.joystickActive());
  router.pointerMove(1, {1000, 500 - router.joystickRadius()});
  EXPECT_NEAR(input().move.y, 1.0f, 1e-4f);
  router.pointerDown(2, {200, 300});
  router.pointerMove(2, {272, 300});
  EXPECT_NEAR(input().look.x, router.dragDegreesPerScreen * 0.1f, 1e-3f);
  EXPECT_EQ(router.joystickBase(), (Vec2{1000, 500})) << "the look finger did not take the joystick";
}

// A button where it stands, and where the same button is drawn and touched left-handed.
TEST_F(InputRouterTest, LeftHandedTheMissionsButtonsAreDrawnAndTouchedMirrored) {
  startPlaying();
  // It spans x 1100..1260 and y 20..180 from the bottom. Mirrored, x becomes 1280 - 1260 = 20 up
  // to 1280 - 1100 = 180, while y stays.
  Button& fire = button("Fire", {1180, 100}, {160, 160}, 5);  // bottom right
  router.controls.leftHanded = true;
  ASSERT_TRUE(router.mirrored());
  // Starts empty, so the comparison below also fails if the layout does not contain the button.
  Rect drawn{};
  for (const UiElement& e : layoutUi(*engine.scene(), router.screen(), router.mirrored()))
    if (e.object == &fire.gameObject()) drawn = e.rect;
  EXPECT_EQ(drawn, (Rect{20, 20, 180, 180})) << "drawn bottom left";
  router.pointerDown(1, {1180, 620});  // where it stood: now a finger there only drags the view
  router.pointerUp(1, {1180, 620});
  frame();
  EXPECT_TRUE(gPressed.empty());
  router.pointerDown(2, {100, 620});  // where it is drawn
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  EXPECT_EQ(router.pressedButton(), &fire);
  EXPECT_FALSE(router.joystickActive()) << "the button, not the walking joystick, took the finger";
}

TEST_F(InputRouterTest, LeftHandedMenusStayAsTheyAre) {
  button("Play", {1180, 100}, {160, 160}, 1);
  router.controls.leftHanded = true;
  // The left-handed setting alone does not mirror: play has not started, so the button is still
  // touched where it was placed.
  EXPECT_FALSE(router.mirrored());
  router.pointerDown(1, {1180, 620});
  router.pointerUp(1, {1180, 620});
  frame();
  EXPECT_EQ(gPressed, std::vector<std::string>{"1"});
}

TEST_F(InputRouterTest, WithASafeAreaFingersAndThePadFindTheButtonsWhereTheyAreDrawn) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);  // bottom right
  // Rounded corners of 160 pixels on the right and a home bar of 90 at the bottom: the UI is laid out over the
  // 1120×630 left, which puts the button at x 962.5..1102.5, y 472.5..612.5 from the top.
  router.setScreen({1280, 720}, {0, 160, 90, 0});
  router.pointerDown(1, {1180, 620});  // where it stands on a screen without insets
  router.pointerUp(1, {1180, 620});
  frame();
  EXPECT_TRUE(gPressed.empty());
  // The layout shrinks by 1120 / 1280 = 0.875, so the middle goes to x 1180 × 0.875 = 1032.5 and y
  // 630 - 100 × 0.875 = 542.5.
  router.pointerDown(2, {1032, 542});
  router.pointerUp(2, {1032, 542});
  // The pad presses the button by name, without a position. Its press and the finger's both come
  // before one frame, and neither may replace the other.
  ASSERT_TRUE(router.holdButton(InputRouter::kPadFire, "Fire"));
  router.lift(InputRouter::kPadFire);
  frame();
  EXPECT_EQ(gPressed, (std::vector<std::string>{"5", "5"}));
}

TEST_F(InputRouterTest, APressOnAButtonDestroyedBeforeTheNextFrameIsDropped) {
  Button& b = button("Gone", {640, 360}, {200, 100}, 1);
  router.pointerDown(1, {640, 360});
  router.pointerUp(1, {640, 360});
  // The end-of-frame step is run by hand so that the button is gone before the waiting press gets
  // its turn. The reference b must not be used after this.
  engine.scene()->destroy(b.gameObject());
  engine.scene()->endOfFrame(0);
  frame();
  EXPECT_TRUE(gPressed.empty());
  // The press has to be dropped quietly, not run into an error that stops a callback.
  EXPECT_EQ(engine.stoppedCallbacks(), 0u);
}

// Holding fire: what lands on a weapon's fire button and stays there, and how the router is told of it.
enum class Holding { Finger, FreeMouse, CapturedMouseOrFKey, PadTrigger };
struct HoldCase {
  Holding how;
  int weapon;
};

class HoldToFireTest : public InputRouterTest, public ::testing::WithParamInterface<HoldCase> {
 protected:
  void hold(bool down) {
    switch (GetParam().how) {
      case Holding::Finger:
        down ? router.pointerDown(3, {1180, 620}) : router.pointerUp(3, {1180, 620});
        break;
      case Holding::FreeMouse:
        down ? router.pointerDown(InputRouter::kMouse, {1180, 620}) : router.pointerUp(InputRouter::kMouse, {1180, 620});
        break;
      case Holding::CapturedMouseOrFKey: router.fire(down); break;
      case Holding::PadTrigger: router.holdWhile(InputRouter::kPadTrigger, "Fire", down); break;
    }
  }
  // Frames of a sixtieth of a second, the router ticking before each as the window's loop does.
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      router.tick();
      frame();
    }
  }
};

// Held for two seconds, the button fires as it is pressed and then once every cadence of its weapon's row; once let
// go it fires no more.
TEST_P(HoldToFireTest, HeldTheWeaponsFireButtonFiresAgainAtItsCadence) {
  startPlaying();
  fireButton("Fire", {1180, 100}, {160, 160}, 5, GetParam().weapon);
  float cadence = kWeapons[GetParam().weapon].cadence;
  hold(true);
  play(2.0);
  double due = 1 + std::floor(2.0 / cadence);
  EXPECT_NEAR(static_cast<double>(gPressed.size()), due, 1.0) << "cadence " << cadence;
  hold(false);
  std::size_t atRelease = gPressed.size();
  play(1.0);
  EXPECT_EQ(gPressed.size(), atRelease) << "let go, it stops";
}

std::vector<HoldCase> everyInputAndWeapon() {
  std::vector<HoldCase> out;
  for (Holding how : {Holding::Finger, Holding::FreeMouse, Holding::CapturedMouseOrFKey, Holding::PadTrigger})
    for (int w = 0; w < kWeaponCount; ++w) out.push_back({how, w});
  return out;
}
std::string caseName(const ::testing::TestParamInfo<HoldCase>& info) {
  const char* names[] = {"Finger", "FreeMouse", "CapturedMouseOrFKey", "PadTrigger"};
  return std::string(names[static_cast<int>(info.param.how)]) + "_weapon" + std::to_string(info.param.weapon);
}
INSTANTIATE_TEST_SUITE_P(Inputs, HoldToFireTest, ::testing::ValuesIn(everyInputAndWeapon()), caseName);

TEST_F(InputRouterTest, AHeldFireButtonWaitsOutAPauseAndAFingerThatSlidOff) {
  startPlaying();
  fireButton("Fire", {1180, 100}, {160, 160}, 5, 1);
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      router.tick();
      frame();
    }
  };
  router.pointerDown(3, {1180, 620});
  play(30);
  std::size_t before = gPressed.size();
  ASSERT_GT(before, 1u);
  engine.setTimeScale(0);
  play(120);
  EXPECT_EQ(gPressed.size(), before) << "no game time passes while paused, so no shot falls due";
  engine.setTimeScale(1);
  play(30);
  EXPECT_GT(gPressed.size(), before) << "and it fires on once play goes on";
  router.pointerMove(3, {640, 620});  // off the button, still down
  before = gPressed.size();
  play(60);
  EXPECT_EQ(gPressed.size(), before) << "a finger off the button fires nothing";
  router.pointerMove(3, {1180, 620});
  play(30);
  EXPECT_GT(gPressed.size(), before) << "back on it, it fires again";
}

TEST_F(InputRouterTest, AHeldButtonThatFiresNoWeaponActsOnce) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);  // bound to no weapon's fire handler
  router.pointerDown(3, {1180, 620});
  for (int i = 0; i < 120; ++i) {
    router.tick();
    frame();
  }
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
}

}  // namespace
}  // namespace bs::test
