// With a pad alone, every button on show in the shipped screens can be pressed: the menus, the garage, the
// mission list with and without its rating prompt, the result screens, and in a mission the HUD, the pause screen
// and its options, the continue panel and a door's code panel. The cursor is steered with the D-pad to each button's middle, and A
// (X in a running mission) holds it down there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/type_list.h"
#include "app/window/gamepad.h"
#include "app/window/input_router.h"
#include "app/window/sdl_gamepad.h"
#include "app/window/pause_hook.h"
#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/store/memory_store.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "virtual_pad.h"

namespace bs::test {
namespace {

constexpr Vec2 kScreen{1280, 720};
constexpr float kStep = 1.0f / 240;  // small steps, so the cursor stops within a few pixels of where it is sent

class PadReachesEveryButton : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void SetUp() override {
    bs::log().clear();
    input() = PlayerInput{};
    registerAllTypes(engine.types());
    engine.setStore(&store);
    content = std::make_unique<content::Content>(engine, BS_CONTENT_DIR);
    content->install();
    router.setScreen(kScreen);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pad_ = std::make_unique<VirtualPad>();
    pump();
    ASSERT_EQ(gamepad.connected(), 1);
  }
  void TearDown() override { input() = PlayerInput{}; }

  void open(const std::string& name) {
    ASSERT_TRUE(engine.loadNow(name)) << testing::PrintToString(bs::log().lines());
    engine.frame(1.0f / 60.0f);
  }
  void pump() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdlPads.handle(e);
  }
  // Holds one D-pad direction until the cursor is within a few pixels of `target` on that axis.
  void steerAxis(float target, bool horizontal) {
    auto at = [&] { return horizontal ? gamepad.cursor().x : gamepad.cursor().y; };
    for (int i = 0; i < 2000 && std::fabs(at() - target) > 3; ++i) {
      SDL_GameControllerButton b = horizontal ? (at() < target ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                                              : (at() < target ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
      pad_->press(b);
      pump();
      gamepad.tick(kStep);
      pad_->release(b);
      pump();
    }
  }

  // The buttons on show that a finger reaches at their middle, each pressed with the pad; the ones it missed.
  std::vector<std::string> missedButtons(std::size_t* tried) {
    std::vector<std::string> missed;
    *tried = 0;
    Scene& scene = *engine.scene();
    for (const UiElement& e : layoutUi(scene, kScreen)) {
      Ref<Button> b = e.object->get<Button>();
      if (!b) continue;
      Vec2 middle{(e.rect.x0 + e.rect.x1) / 2, kScreen.y - (e.rect.y0 + e.rect.y1) / 2};
      if (tapAt(scene, {middle.x / kScreen.x, middle.y / kScreen.y}, kScreen).button != b.get()) continue;
      ++*tried;
      steerAxis(middle.x, true);
      steerAxis(middle.y, false);
      SDL_GameControllerButton tap = router.inPlay() ? SDL_CONTROLLER_BUTTON_X : SDL_CONTROLLER_BUTTON_A;
      pad_->press(tap);
      pump();
      if (router.pressedButton() != b.get()) missed.push_back(e.object->path());
      // Slid off before letting go, so the press is cancelled and the screen stays as it is for the next button.
      router.releaseAll();
      pad_->release(tap);
      pump();
    }
    return missed;
  }

  void expectEveryButtonPressed(const char* screen) {
    SCOPED_TRACE(screen);
    std::size_t tried = 0;
    EXPECT_EQ(missedButtons(&tried), std::vector<std::string>{});
    EXPECT_GT(tried, 0u) << "buttons on show";
  }

  void startMission(int level) {
    store.writeInt(keys::kLevelNumber, level);
    store.writeInt(keys::kGunNumber, 4);  // the beam weapon, which also has the ultra button
    store.writeInt(keys::kBtn, 4);
    open("GamePlay");
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60.0f);
  }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<content::Content> content;
  InputRouter router{engine, input()};
  Gamepad gamepad{engine, router};
  SdlGamepads sdlPads{gamepad};
  std::unique_ptr<VirtualPad> pad_;
};

TEST_F(PadReachesEveryButton, OnTheFrontEndScreens) {
  for (const char* name : {"MainMenu", "Garage", "LevelSelection"}) {
    open(name);
    expectEveryButtonPressed(name);
  }
  store.writeInt(keys::kRateUs, 1);  // the mission buttons themselves, without the rating prompt of the first visit
  open("LevelSelection");
  expectEveryButtonPressed("LevelSelection again");
  for (const char* name : {"GameComplete", "GameOver"}) {
    open(name);
    expectEveryButtonPressed(name);
  }
}

// The first mission's intro: A hands the player control wherever the cursor stands.
TEST_F(PadReachesEveryButton, ASkipsTheFirstMissionsIntro) {
  startMission(0);
  ASSERT_FALSE(engine.scene()->find("/Player")->activeSelf()) << "the intro is running";
  steerAxis(20, true);  // the cursor in a corner, on no button of its own
  steerAxis(20, false);
  pad_->press(SDL_CONTROLLER_BUTTON_A);
  pump();
  pad_->release(SDL_CONTROLLER_BUTTON_A);
  pump();
  engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(engine.scene()->find("/Player")->activeSelf());
  EXPECT_FALSE(engine.scene()->find("/Missions/Mission1/Intro")->activeSelf());
}

TEST_F(PadReachesEveryButton, InAMission) {
  startMission(2);
  ASSERT_TRUE(router.inPlay());
  expectEveryButtonPressed("the mission's HUD");

  ASSERT_TRUE(requestPause(engine));
  engine.frame(1.0f / 60.0f);
  ASSERT_FALSE(router.inPlay());
  expectEveryButtonPressed("the pause screen");
  ASSERT_EQ(engine.scene()->find("/PauseMenu/PauseScreen/Options")->get<Button>()->press(), PressResult::Ran);
  expectEveryButtonPressed("the pause screen's options");

  startMission(2);
  engine.scene()->find("/ContinueOffer")->setActive(true);  // as at the player's death
  expectEveryButtonPressed("the continue panel");

  startMission(6);
  engine.scene()->find("/Missions/Mission6/Lock/Panel")->setActive(true);  // as the door zone shows it
  engine.setTimeScale(0);
  expectEveryButtonPressed("the door's code panel");
}

}  // namespace
}  // namespace bs::test
