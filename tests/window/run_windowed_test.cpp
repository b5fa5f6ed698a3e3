// The window's loop run for real on SDL's offscreen video driver, fed with SDL events as a desktop would send them.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "app/render/gl.h"
#include "app/settings/controls.h"
#include "app/desktop/window.h"
#include "ui_fixture.h"
#include "virtual_pad.h"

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

// Records the music switch each frame and turns it on in the first, as the menu's MUSIC ON button does.
std::vector<bool> gMusicSeen;
class MusicSwitch : public Component {
 public:
  void start() override { gMusicSeen.clear(); }
  void update() override {
    gMusicSeen.push_back(engine().musicOn());
    engine().setMusicOn(true);
  }
};

class Quitter : public Component {
 public:
  int framesLeft = 2;
  void update() override {
    if (--framesLeft == 0) engine().requestQuit();
  }
};

// Plugs a pad in while the game runs, leans its left stick and pulls its trigger for a third of a second of game
// time, lets go and pulls it out again.
class PadPlayer : public Component {
 public:
  std::unique_ptr<VirtualPad> pad;
  int frame = 0, releasedAt = 0;
  double leantAt = 0;
  void update() override {
    ++frame;
    SDL_Delay(5);  // frames at about a display's pace, rather than thousands queued up for the software renderer
    if (frame == 1) pad = std::make_unique<VirtualPad>();
    if (frame == 4) {
      pad->leftStick(0, -1);
      pad->rightTrigger(1);
      leantAt = time().time;
    }
    if (frame > 4 && !releasedAt && time().time - leantAt >= 0.33) {
      pad->leftStick(0, 0);
      pad->rightTrigger(0);
      releasedAt = frame;
    }
    if (releasedAt && frame == releasedAt + 2) pad.reset();  // before the window lets go of SDL's controllers
    if (releasedAt && frame == releasedAt + 4) engine().requestQuit();
  }
};

// Holds one input down on the fire button for half a second of game time and lets go, as a player would: a finger,
// the mouse's left button, the F key or a pad's trigger, each as the desktop sends it.
enum class Held { Finger, MouseButton, FKey, PadTrigger };
constexpr Vec2 kFirePixel{1180, 620};  // the fire button's middle, from the top-left of the 1280x720 window
constexpr double kHoldSeconds = 0.5;

class Holder : public Component {
 public:
  Held how = Held::Finger;
  double downAt = -1, upAt = -1;
  void update() override {
    ++frame_;
    SDL_Delay(5);
    if (how == Held::PadTrigger && frame_ == 1) pad_ = std::make_unique<VirtualPad>();
    if (frame_ == 4) {
      send(true);
      downAt = time().time;
    }
    if (downAt >= 0 && upAt < 0 && time().time - downAt >= kHoldSeconds) {
      send(false);
      upAt = time().time;
      upFrame_ = frame_;
    }
    if (upFrame_ && frame_ == upFrame_ + 2) pad_.reset();
    if (upFrame_ && frame_ == upFrame_ + 4) engine().requestQuit();
  }

 private:
  void send(bool down) {
    SDL_Event e{};
    switch (how) {
      case Held::Finger:
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = 1;
        e.tfinger.x = kFirePixel.x / 1280;
        e.tfinger.y = kFirePixel.y / 720;
        break;
      case Held::MouseButton:
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(kFirePixel.x);
        e.button.y = static_cast<int>(kFirePixel.y);
        break;
      case Held::FKey:
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_f;
        break;
      case Held::PadTrigger: pad_->rightTrigger(down ? 1.0f : 0.0f); return;
    }
    SDL_PushEvent(&e);
  }
  int frame_ = 0, upFrame_ = 0;
  std::unique_ptr<VirtualPad> pad_;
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
    // The offscreen window never has the keyboard's focus, and SDL holds back a pad's events from such a window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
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
  static void finger(float x, float y) {
    SDL_Event e{};
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.type = SDL_FINGERDOWN;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
  }
  WindowOptions frames(int n) {
    WindowOptions o;
    o.maxFrames = n;
    return o;
  }
  std::string tempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bs_window_XXXXXX").string();
    return mkdtemp(pattern.data());
  }
};

TEST_F(RunWindowedTest, RunsTheAskedFramesWithRealTime) {
  ASSERT_EQ(run(engine, frames(4)), 0);
  EXPECT_EQ(engine.clock().frameCount, 4);
  EXPECT_GT(engine.clock().time, 0.0);
}

// Measuring a held moment: every frame a fixed step of the game, the hook before it, and the window closes by itself
// once its seconds are measured, having told each of them.
TEST_F(RunWindowedTest, AMeasuredWindowStepsTheGameEvenlyAndEndsAfterItsSeconds) {
  WindowOptions o = frames(100000);  // a guard: the measure ends the loop long before
  o.vsync = false;
  o.fixedDt = 0.25f;
  o.measureSeconds = 1;
  int hooked = 0;
  o.beforeFrame = [&] {
    ++hooked;
    SDL_Delay(5);
  };
  testing::internal::CaptureStdout();
  ASSERT_EQ(run(engine, o), 0);
  std::string told = testing::internal::GetCapturedStdout();
  int64_t frames = engine.clock().frameCount;
  EXPECT_LT(frames, 100000);
  EXPECT_GT(frames, 10) << "two seconds of frames: the warm-up and the measured one";
  EXPECT_EQ(hooked, frames);
  EXPECT_DOUBLE_EQ(engine.clock().time, 0.25 * static_cast<double>(frames)) << "the game's time is the fixed steps'";
  EXPECT_NE(told.find("second 1 (warm-up)"), std::string::npos) << told;
  EXPECT_NE(told.find("median of 1 s"), std::string::npos) << told;
}

// Four samples a pixel cost a software renderer most of a frame: by default only a hardware driver gets them. The
// tests' window draws with Mesa's software renderer, which has them when asked.
TEST_F(RunWindowedTest, MultisamplingIsLeftToHardwareUnlessAsked) {
  struct Case {
    WindowOptions::Multisample asked;
    GLint samples;
  };
  for (Case c : {Case{WindowOptions::Multisample::OnHardware, 0}, Case{WindowOptions::Multisample::Always, 4},
                 Case{WindowOptions::Multisample::Never, 0}}) {
    WindowOptions o = frames(1);
    o.multisample = c.asked;
    GLint samples = -1;
    o.beforeFrame = [&] { glGetIntegerv(GL_SAMPLES, &samples); };
    ASSERT_EQ(run(engine, o), 0);
    EXPECT_EQ(samples, c.samples) << "asked " << static_cast<int>(c.asked);
  }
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

// Space, Enter and Escape skip an intro (a screen with a button bound to a "skip" handler) as a tap does; Escape
// there does not pause, and another key does nothing.
int gSkips = 0;
class IntroSkip : public Component {
 public:
  void skip() { ++gSkips; }
  static void describe(TypeBuilder<IntroSkip>& t) { t.method("skip", &IntroSkip::skip); }
};

TEST_F(RunWindowedTest, SpaceEnterOrEscapeSkipsTheIntro) {
  addPauseScreen();
  Button& skip = button("Skip", {640, 360}, {1280, 720}, 0);
  IntroSkip& intro = engine.scene()->create("Intro").add<IntroSkip>();
  skip.onClick = {{Ref<Component>(&intro), typeInfoOf<IntroSkip>().method("skip"), 0}};
  const std::pair<SDL_Keycode, int> cases[] = {{SDLK_SPACE, 1}, {SDLK_RETURN, 1}, {SDLK_KP_ENTER, 1}, {SDLK_ESCAPE, 1},
                                               {SDLK_w, 0}};
  for (const auto& [k, skips] : cases) {
    SCOPED_TRACE(SDL_GetKeyName(k));
    gSkips = 0;
    key(k);
    ASSERT_EQ(run(engine, frames(3)), 0);
    EXPECT_EQ(gSkips, skips);
    EXPECT_EQ(gPauseCalls, 0);
  }
  // With no intro showing, Escape pauses again.
  skip.gameObject().setActive(false);
  key(SDLK_ESCAPE);
  ASSERT_EQ(run(engine, frames(3)), 0);
  EXPECT_EQ(gPauseCalls, 1);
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

TEST_F(RunWindowedTest, APadPluggedInDuringAMissionWalksAndFires) {
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  GameObject& player = *engine.scene()->find("/Player");
  Vec3 start = player.transform().position();
  engine.scene()->create("PadPlayer").add<PadPlayer>();
  ASSERT_EQ(run(engine, frames(100000)), 0);
  EXPECT_LT(engine.clock().frameCount, 100000) << "the script ran to its end";
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  Vec3 walked = player.transform().position() - start;
  float speed = player.get<FirstPersonBody>()->walkSpeed;
  EXPECT_NEAR(std::sqrt(walked.x * walked.x + walked.z * walked.z), speed / 3, speed / 10)
      << "it walked while the stick leant, and stopped when it let go";
}

class HoldToFire : public RunWindowedTest, public ::testing::WithParamInterface<Held> {};

// Held down, a weapon's fire button fires again at the weapon's cadence until it is let go, whatever holds it.
TEST_P(HoldToFire, AHeldFireButtonFiresAtTheWeaponsCadence) {
  startPlaying();
  const int rifle = 1;
  fireButton("Fire", {1180, 100}, {160, 160}, 5, rifle);
  Holder& holder = engine.scene()->create("Holder").add<Holder>();
  holder.how = GetParam();
  ASSERT_EQ(run(engine, frames(100000)), 0);
  ASSERT_GT(holder.upAt, holder.downAt) << "the script ran to its end";
  double held = holder.upAt - holder.downAt;
  double due = 1 + held / kWeapons[rifle].cadence;  // the first shot as it lands, then one a cadence
  EXPECT_GE(static_cast<double>(gPressed.size()), due - 1.5) << "held " << held << " s";
  EXPECT_LE(static_cast<double>(gPressed.size()), due + 1.5) << "held " << held << " s";
  for (const std::string& p : gPressed) EXPECT_EQ(p, "5");
}

std::string heldName(const ::testing::TestParamInfo<Held>& info) {
  const char* names[] = {"Finger", "MouseButton", "FKey", "PadTrigger"};
  return names[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Inputs, HoldToFire,
                         ::testing::Values(Held::Finger, Held::MouseButton, Held::FKey, Held::PadTrigger), heldName);

TEST_F(RunWindowedTest, TheControlsFileMakesAMissionLeftHanded) {
  std::string folder = tempFolder();
  std::string file = folder + "/controls.conf";
  std::ofstream(file) << "left_handed = true\n";
  startPlaying();
  button("Fire", {1180, 100}, {160, 160}, 5);
  finger(1180.0f / 1280, 620.0f / 720);  // where the button stands right-handed
  finger(100.0f / 1280, 620.0f / 720);   // where the left hand finds it
  WindowOptions o = frames(3);
  o.controlsFile = file;
  ASSERT_EQ(run(engine, o), 0);
  EXPECT_EQ(gPressed, std::vector<std::string>{"5"});
  std::filesystem::remove_all(folder);
}

TEST_F(RunWindowedTest, KeysInAMenuChangeTheControlsAndSaveThem) {
  std::string folder = tempFolder();
  std::string file = folder + "/beamstrike/controls.conf";
  key(SDLK_l);
  key(SDLK_RIGHTBRACKET);
  key(SDLK_i);
  key(SDLK_i);
  WindowOptions o = frames(3);
  o.controlsFile = file;
  ASSERT_EQ(run(engine, o), 0);
  EXPECT_EQ(loadControls(file), (ControlSettings{1.25f, false, true, 0.2f}));
  std::filesystem::remove_all(folder);
}

// The menu's music switch is kept in the controls file: a file saying no music starts the engine without it, and
// the switch turned on during the run (as the menu's MUSIC ON button does) is written back with the rest intact.
TEST_F(RunWindowedTest, TheMusicSwitchIsKeptInTheControlsFile) {
  std::string folder = tempFolder();
  std::string file = folder + "/controls.conf";
  std::ofstream(file) << "music = false\ninvert_look = true\n";
  engine.scene()->create("Switch").add<MusicSwitch>();
  WindowOptions o = frames(3);
  o.controlsFile = file;
  ASSERT_EQ(run(engine, o), 0);
  EXPECT_EQ(gMusicSeen, std::vector<bool>({false, true, true})) << "off as the file said, then switched on";
  ControlSettings kept = loadControls(file);
  EXPECT_TRUE(kept.music) << "written back when the music came on";
  EXPECT_TRUE(kept.invertLook) << "the rest of the file as it was";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bs::test
