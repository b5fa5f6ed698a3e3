// The window's loop run for real on SDL's offscreen video driver, fed with SDL events as a desktop would send them.
#include <SDL2/SDL.h>

#include <cstdlib>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "app/window/window.h"
#include "ui_fixture.h"

namespace bs::test {
namespace {

int gPauses = 0;

// Mesa and SDL keep a few hundred bytes of every GL context they tear down; the leak checker is told to look away
// while the loop makes and ends one, so that it still watches everything else.
int run(Engine& engine, const WindowOptions& options) {
#ifdef __SANITIZE_ADDRESS__
  __lsan_disable();
#endif
  int result = runWindowed(engine, options);
#ifdef __SANITIZE_ADDRESS__
  __lsan_enable();
#endif
  return result;
}

class CountingPause : public Component {
 public:
  void pause() { ++gPauses; }
  static void describe(TypeBuilder<CountingPause>& t) { t.method("pause", &CountingPause::pause); }
};

class Quitter : public Component {
 public:
  int framesLeft = 2;
  void update() override {
    if (--framesLeft == 0) engine().requestQuit();
  }
};

class RunWindowedTest : public UiScene {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Held to the end of the process so that events can be queued before the loop starts. (Letting go would
    // unload Mesa, whose unfreed start-up allocations the leak checker would then report.)
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void SetUp() override {
    UiScene::SetUp();
    gPauses = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    push(e);
  }
  static void click(int x, int y) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.type = SDL_MOUSEBUTTONDOWN;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
  }
  WindowOptions frames(int n) {
    WindowOptions o;
    o.maxFrames = n;
    return o;
  }
};

TEST_F(RunWindowedTest, RunsTheAskedFramesWithRealTime) {
  ASSERT_EQ(run(engine, frames(4)), 0);
  EXPECT_EQ(engine.clock().frameCount, 4);
  EXPECT_GT(engine.clock().time, 0.0);
}

TEST_F(RunWindowedTest, AClickOnAMenuButtonPressesIt) {
  button("Play", {640, 360}, {200, 100}, 3);
  click(640, 360);
  ASSERT_EQ(run(engine, frames(3)), 0);
  EXPECT_EQ(gPressed, std::vector<std::string>{"3"});
}

TEST_F(RunWindowedTest, EscapeCallsTheScenesPauseHandler) {
  engine.types().add<CountingPause>("Pause");
  const TypeInfo* type = engine.types().find("Pause");
  engine.scene()->create("PauseMenu").attach(type->create(), type);
  key(SDLK_ESCAPE);
  ASSERT_EQ(run(engine, frames(3)), 0);
  EXPECT_EQ(gPauses, 1);
}

TEST_F(RunWindowedTest, ClosingTheWindowOrQuittingTheGameEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  ASSERT_EQ(run(engine, frames(50)), 0);
  EXPECT_EQ(engine.clock().frameCount, 0);

  engine.scene()->create("Quitter").add<Quitter>();
  ASSERT_EQ(run(engine, frames(50)), 0);
  EXPECT_EQ(engine.clock().frameCount, 2);
}

}  // namespace
}  // namespace bs::test
