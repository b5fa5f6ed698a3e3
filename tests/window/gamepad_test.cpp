// A game controller as the player holds it: plugged in and out, its sticks walking and turning the body of a real
// scene, its buttons pressing the HUD's buttons and pausing, and a cursor that reaches every button of a menu. Each
// change goes through SDL's queue to the window's gamepad and input router, and the frames run as the window runs
// them.
#include "app/window/gamepad.h"

#include <cmath>

#include "app/window/input_router.h"
#include "app/desktop/sdl_gamepad.h"
#include "platform/log/log.h"
#include "platform/render/pointer.h"
#include "ui_fixture.h"
#include "virtual_pad.h"

namespace bs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GamepadTest : public UiScene {
 protected:
  static void SetUpTestSuite() {
    // The tests' windows never have the keyboard's focus, and SDL holds back a pad's events from a window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void SetUp() override {
    UiScene::SetUp();
    bs::log().clear();
    router.setScreen({1280, 720});
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The window's loop without the window: its events, then the pad's step and the engine's frame.
  void pump() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdlPads.handle(e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      pump();
      pad.tick(kFrame);
      engine.frame(kFrame);
    }
  }
  GameObject& player() { return *engine.scene()->find("/Player"); }
  FirstPersonBody& body() { return *player().get<FirstPersonBody>(); }
  // Steers the cursor onto a pixel with the left stick, as a player would, a frame at a time.
  void steerCursorTo(VirtualPad& p, Vec2 target) {
    for (int i = 0; i < 600; ++i) {
      Vec2 d = target - pad.cursor();
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len < 4) break;
      float lean = std::min(1.0f, 0.3f + len / 200);  // slower as it comes close
      p.leftStick(d.x / len * lean, d.y / len * lean);
      frames(1);
    }
    p.leftStick(0, 0);
    frames(1);
  }

  InputRouter router{engine, input()};
  Gamepad pad{engine, router};
  SdlGamepads sdlPads{pad};
};

TEST_F(GamepadTest, APadPluggedInWalksAndUnpluggedStopsWalking) {
  startPlaying();
  EXPECT_EQ(pad.connected(), 0);
  auto p = std::make_unique<VirtualPad>();
  pump();
  ASSERT_EQ(pad.connected(), 1);
  EXPECT_TRUE(bs::log().contains("gamepad connected: Virtual Controller"));
  p->leftStick(0, -1);  // forward
  frames(2);
  EXPECT_NEAR(input().move.y, 1.0f, 1e-3f);
  p->unplug();
  pump();
  EXPECT_EQ(pad.connected(), 0);
  EXPECT_EQ(input().move, (Vec2{0, 0})) << "a pad pulled out mid-stride leaves the player standing";
  p = std::make_unique<VirtualPad>();  // and plugged in again
  pump();
  EXPECT_EQ(pad.connected(), 1);
}

TEST_F(GamepadTest, TheLeftStickWalksBeyondItsDeadZone) {
  startPlaying();
  VirtualPad p;
  pump();
  struct Case {
    Vec2 lean;  // as the pad reports it: y down
    Vec2 move;  // as the body takes it: y forward
  };
  // The dead zone is 0.2 of the way; what lies beyond it is stretched back over 0..1.
  const Case cases[] = {
      {{0.1f, -0.15f}, {0, 0}},  // a thumb resting on the stick
      {{0, -1}, {0, 1}},         {{0, 1}, {0, -1}},   {{1, 0}, {1, 0}},
      {{0, -0.6f}, {0, 0.5f}},   {{-0.6f, 0}, {-0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lean.x) + ", " + testing::PrintToString(c.lean.y));
    p.leftStick(c.lean.x, c.lean.y);
    frames(1);
    EXPECT_NEAR(input().move.x, c.move.x, 2e-3f);
    EXPECT_NEAR(input().move.y, c.move.y, 2e-3f);
  }
  router.controls.stickDeadZone = 0.7f;
  p.leftStick(0, -0.6f);
  frames(1);
  EXPECT_EQ(input().move, (Vec2{0, 0})) << "the player's own dead zone";
}

TEST_F(GamepadTest, TheBodyWalksWhereTheStickLeans) {
  startPlaying();
  VirtualPad p;
  pump();
  Vec3 start = player().transform().position();
  p.leftStick(0, -1);
  frames(30);  // half a second at full lean
  Vec3 walked = player().transform().position() - start;
  float speed = body().walkSpeed;
  EXPECT_NEAR(walked.z * player().transform().forward().z + walked.x * player().transform().forward().x,
              speed * 0.5f, speed * 0.05f);
  p.leftStick(0, 0);
  frames(1);
  Vec3 stopped = player().transform().position();
  frames(10);
  EXPECT_NEAR(player().transform().position().x, stopped.x, 1e-4f);
  EXPECT_NEAR(player().transform().position().z, stopped.z, 1e-4f);
}

TEST_F(GamepadTest, TheRightStickTurnsByTheSensitivityAndTheFrameTime) {
  startPlaying();
  VirtualPad p;
  pump();
  struct Case {
    float sensitivity;
    bool invert;
  };
  for (const Case c : {Case{1, false}, Case{2.5f, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::PrintToString(c.sensitivity) + (c.invert ? " inverted" : ""));
    router.controls.lookSensitivity = c.sensitivity;
    router.controls.invertLook = c.invert;
    // Right and up at once, all the way, for a tenth of a second.
    p.rightStick(1, -1);
    pump();
    float pitchBefore = body().pitch();
    Vec3 forwardBefore = player().transform().forward();
    pad.tick(0.1f);
    float turn = router.padDegreesPerSecond * 0.1f * c.sensitivity;
    EXPECT_NEAR(input().look.x, turn * 0.7071f, 0.01f * turn);
    EXPECT_NEAR(input().look.y, (c.invert ? -turn : turn) * 0.7071f, 0.01f * turn);
    engine.frame(kFrame);
    Vec3 forward = player().transform().forward();
    float yaw = std::atan2(forwardBefore.x * forward.z - forwardBefore.z * forward.x,
                           forwardBefore.x * forward.x + forwardBefore.z * forward.z) * 180 / 3.14159265f;
    EXPECT_NEAR(std::fabs(yaw), turn * 0.7071f, 0.02f * turn) << "the body turned by it";
    if (c.invert) EXPECT_GT(body().pitch(), pitchBefore) << "up on the stick looks down";
    else EXPECT_LT(body().pitch(), pitchBefore) << "up on the stick looks up";
    p.rightStick(0, 0);
    pump();
    pad.tick(0.1f);
    EXPECT_EQ(input().look, (Vec2{0, 0})) << "a centred stick does not drift";
  }
  EXPECT_EQ(pointerPosition(), (Vec2{0.5f, 0.5f})) << "the pad aims through the middle of the picture";
}

TEST_F(GamepadTest, TheTriggerOrAPressTheFireButtonOncePerPull) {
  startPlaying();
  Button& fire = button("Fire", {1180, 100}, {160, 160}, 5);
  button("Other", {640, 360}, {100, 100}, 7);
  VirtualPad p;
  pump();
  p.rightTrigger(1);
  frames(1);
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  EXPECT_EQ(router.pressedButton(), &fire) << "it shows pressed while the trigger is held";
  EXPECT_EQ(pointerPosition(), (Vec2{0.5f, 0.5f})) << "the shot goes where the view looks, not at the button";
  for (float f : {0.45f, 0.55f, 0.45f, 0.55f}) {  // a finger resting on it wavers a little: not let go
    p.rightTrigger(f);
    frames(1);
  }
  EXPECT_EQ(gPressed.size(), 1u);
  p.rightTrigger(0);
  frames(1);
  EXPECT_EQ(router.pressedButton(), nullptr);
  p.rightTrigger(1);
  frames(1);
  p.rightTrigger(0);
  p.press(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  p.release(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_EQ(gPressed, (std::vector<std::string>{"5", "5", "5"}));
}

TEST_F(GamepadTest, TheShoulderOrYPressTheUltraButton) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  button("Ultra", {1000, 100}, {120, 120}, 6);
  VirtualPad p;
  pump();
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_Y}) {
    p.press(b);
    frames(1);
    p.release(b);
    frames(1);
  }
  EXPECT_EQ(gPressed, (std::vector<std::string>{"6", "6"}));
}

TEST_F(GamepadTest, AFireButtonOutOfSightIsNotPressed) {
  startPlaying();
  Button& fire = button("Fire", {1180, 100}, {160, 160}, 5);
  VirtualPad p;
  pump();
  GameObject& panel = cover();  // a panel over the HUD
  p.press(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  p.release(SDL_CONTROLLER_BUTTON_A);
  panel.setActive(false);
  fire.gameObject().setActive(false);  // the weapon's other fire set is the one on show
  p.press(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_TRUE(gPressed.empty());
}

TEST_F(GamepadTest, StartPausesAGameThatRuns) {
  startPlaying();
  addPauseScreen();
  VirtualPad p;
  pump();
  p.press(SDL_CONTROLLER_BUTTON_START);
  frames(2);
  EXPECT_EQ(gPauseCalls, 1);
  p.release(SDL_CONTROLLER_BUTTON_START);
  frames(1);
  engine.setTimeScale(0);  // the pause screen is up
  p.press(SDL_CONTROLLER_BUTTON_START);
  frames(2);
  EXPECT_EQ(gPauseCalls, 1) << "the pause screen is not paused over again";
}

TEST_F(GamepadTest, InAMenuTheStickSteersACursorAndATapsWhereItIs) {
  button("Play", {300, 500}, {200, 100}, 1);  // up and to the left of the middle
  button("Quit", {1000, 200}, {200, 100}, 2);
  VirtualPad p;
  pump();
  EXPECT_TRUE(pad.cursorShown());
  EXPECT_EQ(pad.cursor(), (Vec2{640, 360})) << "it starts in the middle";
  p.leftStick(-1, 0);
  frames(30);
  EXPECT_NEAR(pad.cursor().x, 640 - pad.cursorSpeed * 720 * 0.5f, 2.0f) << "half a second at full lean";
  EXPECT_NEAR(pad.cursor().y, 360, 0.01f);
  steerCursorTo(p, {300, 720 - 500});
  p.press(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_TRUE(gPressed.empty()) << "as with a finger, the tap acts when A comes up";
  EXPECT_NE(router.pressedButton(), nullptr);
  p.release(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_EQ(gPressed, std::vector<std::string>{"1"});

  // The D-pad steers it too; A held while the cursor slides off cancels, as a finger sliding off does.
  steerCursorTo(p, {1000, 720 - 200});
  p.press(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  p.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  frames(30);
  p.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_LT(pad.cursor().x, 900.0f);
  p.release(SDL_CONTROLLER_BUTTON_A);
  frames(1);
  EXPECT_EQ(gPressed, std::vector<std::string>{"1"});
}

TEST_F(GamepadTest, TheCursorStaysOnTheScreen) {
  VirtualPad p;
  pump();
  p.leftStick(1, 1);
  frames(240);
  EXPECT_EQ(pad.cursor(), (Vec2{1280, 720}));
  p.leftStick(-1, -1);
  frames(240);
  EXPECT_EQ(pad.cursor(), (Vec2{0, 0}));
}

TEST_F(GamepadTest, InAMissionTheCursorShowsWhenTheDpadMovesItAndXTapsThere) {
  startPlaying();
  button("Watch", {640, 360}, {300, 120}, 8);  // the continue panel over a running mission
  pointerPosition() = {0.5f, 0.5f};
  VirtualPad p;
  pump();
  EXPECT_FALSE(pad.cursorShown()) << "hidden while the sticks walk and look";
  p.leftStick(0, -1);
  frames(10);
  EXPECT_EQ(pad.cursor(), (Vec2{640, 360})) << "the left stick walks, it does not steer the cursor";
  p.leftStick(0, 0);
  p.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  frames(5);
  p.release(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_TRUE(pad.cursorShown());
  p.press(SDL_CONTROLLER_BUTTON_X);
  frames(1);
  p.release(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(gPressed, std::vector<std::string>{"8"}) << "in play a button acts as it is touched";
  EXPECT_EQ(pointerPosition(), (Vec2{0.5f, 0.5f})) << "the aim stays in the middle, where the pad looks";
  frames(static_cast<int>(pad.cursorLingers * 60) + 2);
  EXPECT_FALSE(pad.cursorShown()) << "and goes away again when left alone";
  engine.setTimeScale(0);
  EXPECT_TRUE(pad.cursorShown()) << "the pause screen always shows it";
}

TEST_F(GamepadTest, LosingFocusLetsGoOfThePad) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  VirtualPad p;
  pump();
  p.leftStick(0, -1);
  p.rightTrigger(1);
  frames(1);
  ASSERT_NE(router.pressedButton(), nullptr);
  router.releaseAll();
  pad.releaseAll();
  pad.tick(kFrame);
  EXPECT_EQ(input().move, (Vec2{0, 0}));
  EXPECT_EQ(router.pressedButton(), nullptr);
  p.leftStick(0, -0.9f);  // the first move after focus comes back counts again
  frames(1);
  EXPECT_GT(input().move.y, 0.8f);
}

TEST_F(GamepadTest, TwoPadsPlayAsOne) {
  startPlaying();
  VirtualPad first, second;
  pump();
  EXPECT_EQ(pad.connected(), 2);
  first.leftStick(0, -0.5f);
  second.leftStick(1, 0);
  frames(1);
  EXPECT_NEAR(input().move.x, 1.0f, 1e-3f) << "the stick leaning furthest counts";
  second.unplug();
  frames(1);
  EXPECT_EQ(pad.connected(), 1);
  EXPECT_GT(input().move.y, 0.3f) << "the other pad carries on";
}

}  // namespace
}  // namespace bs::test
