// The buzzes of a hit and a kill: told after a frame from the player's health and the kill count alone, none when
// the controls turn them off or a replay is watched, and on the desktop sent to every pad's motors.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/desktop/sdl_gamepad.h"
#include "app/window/gamepad.h"
#include "app/window/haptics.h"
#include "app/window/input_router.h"
#include "combat/player_health.h"
#include "missions/kills.h"
#include "platform/engine.h"
#include "platform/input/input.h"

namespace bs::test {
namespace {

// Each test gets its own engine and scene, but the watch also depends on two things outside the
// engine, PlayerHealth::PH and kills::killcount. SetUp and TearDown both put these in order, so no
// test sees another's player or count.
class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.newScene("GamePlay");
    player = &engine.scene()->create("Player").add<PlayerHealth>();
    PlayerHealth::PH = *player;
    kills::killcount = 0;
  }
  void TearDown() override {
    // TearDown runs before the fixture's engine member is destroyed, so PH is reset while the
    // player it was set from still exists.
    PlayerHealth::resetStatics();
    kills::killcount = 0;
  }
  Engine engine;
  PlayerHealth* player = nullptr;
};

TEST_F(HapticsTest, AHitBuzzesShortAKillTwiceAndNothingElseBuzzes) {
  struct Step {
    const char* what;
    int32_t health, kills;
    bool haptics = true, watching = false;
    // An empty value means that the frame must give no buzz.
    std::optional<Buzz> felt;
  };
  // The rows are one running story and their order matters: each is judged by its change from the
  // row before. Health going from 98 to 94 is one Hit, and kills going from 0 to 1 is a Kill even
  // though health stays at 94.
  const Step steps[] = {
      {"the mission's first frame", 100, 0, true, false, std::nullopt},
      {"nothing happened", 100, 0, true, false, std::nullopt},
      {"a soldier's shot struck", 98, 0, true, false, Buzz::Hit},
      {"two more in one frame: one buzz", 94, 0, true, false, Buzz::Hit},
      {"a kill", 94, 1, true, false, Buzz::Kill},
      {"a kill and a hit in one frame: the kill", 92, 2, true, false, Buzz::Kill},
      {"a continue's full health is no hit", 100, 2, true, false, std::nullopt},
      {"with haptics off a hit buzzes not", 98, 2, false, false, std::nullopt},
      {"nor a kill", 98, 3, false, false, std::nullopt},
      {"back on, what came while off is not felt again", 98, 3, true, false, std::nullopt},
      {"a replay's hit is not the player's", 96, 3, true, true, std::nullopt},
      {"a replay's kill neither", 96, 4, true, true, std::nullopt},
      {"a new mission's count from 0 is no kill", 100, 0, true, false, std::nullopt},
  };
  // One watch serves all the rows, since it carries the last health and count from call to call.
  HapticsWatch watch;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    player->Playerhealth = s.health;
    kills::killcount = s.kills;
    engine.controls().haptics = s.haptics;
    EXPECT_EQ(watch.after(engine, s.watching), s.felt);
  }
}

TEST_F(HapticsTest, OutsideAMissionNothingBuzzes) {
  HapticsWatch watch;
  EXPECT_EQ(watch.after(engine, false), std::nullopt);
  PlayerHealth::resetStatics();  // the completion screen: no player
  // The count leaps from 0 to 5 here, yet with no player set it must not be felt as a kill.
  kills::killcount = 5;
  EXPECT_EQ(watch.after(engine, false), std::nullopt);
  player = &engine.scene()->create("Player2").add<PlayerHealth>();
  PlayerHealth::PH = *player;
  player->Playerhealth = 100;
  kills::killcount = 0;
  EXPECT_EQ(watch.after(engine, false), std::nullopt) << "the next mission starts afresh";
}

// A pad whose motors SDL reports to us.
struct Motors {
  std::vector<std::pair<Uint16, Uint16>> rumbles;
};

TEST(PadRumble, ABuzzRumblesEveryPadAsItsFeelSays) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Static because the Rumble callback is a plain function pointer, so its lambda can capture
  // nothing. It is cleared since it outlives a single run of the test.
  static Motors motors;
  motors.rumbles.clear();
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.Rumble = [](void*, Uint16 low, Uint16 high) {
    motors.rumbles.emplace_back(low, high);
    return 0;
  };
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  Engine engine;
  InputRouter router{engine, input()};
  Gamepad pads{engine, router};
  SdlGamepads sdl{pads};
  // Attaching the pad only queues SDL events; handling them is what connects it to the Gamepad.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) sdl.handle(e);
  ASSERT_EQ(pads.connected(), 1);
  sdl.rumble(feelOf(Buzz::Kill));
  sdl.rumble(feelOf(Buzz::Hit));
  ASSERT_EQ(motors.rumbles.size(), 2u);
  // The casts drop the fraction: 0.9 of 65535 gives 58981 and 0.5 gives 32767.
  EXPECT_EQ(motors.rumbles[0], (std::pair<Uint16, Uint16>{static_cast<Uint16>(0.9f * 0xFFFF), static_cast<Uint16>(0.5f * 0xFFFF)}));
  EXPECT_GT(motors.rumbles[1].second, motors.rumbles[1].first) << "a hit is the lighter, higher motor";
  // Virtual pads belong to SDL, not to this test's objects, and would stay attached for later
  // tests in the same process.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
}

}  // namespace
}  // namespace bs::test
