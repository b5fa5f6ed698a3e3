// The real program in a real window: an X server without a screen (Xvfb), the game started as a player starts
// it, and mouse clicks from the main menu through the garage and the mission list into mission 1, and there on the
// pause screen's options.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/controls.h"
#include "app/desktop/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    freopen("/dev/null", "r", stdin);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

int runAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  pid_t pid = spawn(argv, env);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

struct Rgb {
  int r, g, b;
};

// The screen's pixel at (x, y), read through xwd and netpbm's plain PPM.
Rgb pixel(const std::string& display, const fs::path& dir, int x, int y) {
  fs::path shot = dir / "screen.ppm";
  std::string cmd = "DISPLAY=" + display + " xwd -root -silent | xwdtopnm 2>/dev/null | pnmtoplainpnm > " + shot.string();
  if (std::system(cmd.c_str()) != 0) return {-1, -1, -1};
  std::ifstream in(shot);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  in >> magic >> w >> h >> maxv;
  if (magic != "P3" || x >= w || y >= h) return {-1, -1, -1};
  Rgb p{};
  for (long i = 0; i <= static_cast<long>(y) * w + x; ++i) in >> p.r >> p.g >> p.b;
  return p;
}

bool isRed(Rgb p) { return p.r > p.g + 60 && p.r > p.b + 60; }
bool isGreen(Rgb p) { return p.g > p.r + 15 && p.g > p.b + 15; }

class WindowPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("beamstrike-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Xvfb picks a free display itself and writes its number to the pipe once it is ready.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
    close(fds[1]);
    char number[16] = {};
    ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    ASSERT_GT(n, 0) << "Xvfb did not start";
    display = ":" + std::to_string(std::atoi(number));
  }
  void TearDown() override {
    if (game > 0) {
      kill(game, SIGTERM);
      waitpid(game, nullptr, 0);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    fs::remove_all(dir);
  }
  void click(int x, int y) {
    ASSERT_EQ(runAndWait({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
                         {"DISPLAY=" + display}),
              0);
  }
  std::string display;
  fs::path dir;
  pid_t xvfb = -1;
  pid_t game = -1;
};

TEST_F(WindowPlay, ClicksLeadFromTheMenuIntoMissionOne) {
  std::string store = (dir / "settings.db").string();
  // The tester's own controls (a left-handed layout, say) must not move the buttons clicked below.
  std::string controls = (dir / "controls.conf").string();
  // No interstitial stand-in over the pause screen, which the options are reached from.
  game = spawn({BS_BINARY_DIR "/beamstrike", "--store", store, "--controls", controls, "--ads", "none"},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"});
  // Software rendering on a busy machine can slow the game's clock below the wall clock, so each screen is
  // waited for by what it shows rather than for a fixed time.
  auto waitFor = [&](const char* what, int x, int y, const std::function<bool(Rgb)>& shows, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (kill(game, 0) != 0) break;
      if (shows(pixel(display, dir, x, y))) return true;
      sleepSeconds(0.5);
    }
    ADD_FAILURE() << "never saw " << what;
    return false;
  };
  ASSERT_TRUE(waitFor("the main menu's play button", 460, 240, isGreen, 60));
  EXPECT_FALSE(isRed(pixel(display, dir, 1060, 500))) << "no fire button on the menu";
  click(600, 270);  // PLAY
  ASSERT_TRUE(waitFor("the garage's select button", 530, 560, isGreen, 60));
  click(640, 580);  // SELECT the pistol
  ASSERT_TRUE(waitFor("the rating prompt of the first visit", 560, 430, isGreen, 60));
  click(640, 450);  // OK
  ASSERT_TRUE(waitFor("mission 1's button", 50, 190, isGreen, 20));
  click(70, 210);  // mission 1
  // Mission 1 opens on its 30-second intro; then the mission's HUD comes on. In play the mouse is captured and
  // fires with its own buttons: the touch buttons are not on the picture.
  ASSERT_TRUE(waitFor("the mission's health bar", 100, 141, isRed, 150));
  sleepSeconds(1);
  EXPECT_FALSE(isRed(pixel(display, dir, 1060, 500))) << "no fire button while the mouse is captured";
  // Tab frees the cursor: the fire button is back, and a click holds it down, drawn pressed; let go, it is drawn
  // as before. (A pressed button is drawn at three quarters of its colour.)
  ASSERT_EQ(runAndWait({"xdotool", "key", "Tab"}, {"DISPLAY=" + display}), 0);
  ASSERT_TRUE(waitFor("the mission's fire button with the cursor free", 1060, 500, isRed, 20));
  int red = pixel(display, dir, 1060, 500).r;
  auto pressed = [&](Rgb p) { return isRed(p) && p.r < red - 15; };
  auto released = [&](Rgb p) { return isRed(p) && p.r >= red - 3; };
  ASSERT_EQ(runAndWait({"xdotool", "mousemove", "1100", "560", "mousedown", "1"}, {"DISPLAY=" + display}), 0);
  EXPECT_TRUE(waitFor("the fire button held by the mouse", 1060, 500, pressed, 20));
  ASSERT_EQ(runAndWait({"xdotool", "mouseup", "1"}, {"DISPLAY=" + display}), 0);
  EXPECT_TRUE(waitFor("the fire button let go", 1060, 500, released, 20));
  // Escape pauses; the pause screen's OPTIONS opens its panel, where clicks raise the look speed and swap hands
  // (the panel itself stays as it is), and the window writes both into the controls file.
  ASSERT_EQ(runAndWait({"xdotool", "key", "Escape"}, {"DISPLAY=" + display}), 0);
  ASSERT_TRUE(waitFor("the pause screen's resume button", 520, 230, isGreen, 20));  // beside its label
  click(1110, 110);  // OPTIONS
  ASSERT_TRUE(waitFor("the options panel's back button", 520, 590, isGreen, 20));
  click(590, 210);  // LOOK SPEED +
  click(490, 430);  // LEFT-HANDED
  click(640, 590);  // BACK
  ASSERT_TRUE(waitFor("the pause screen again", 520, 230, isGreen, 20));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && bs::loadControls(controls).leftHanded == false) sleepSeconds(0.2);
  EXPECT_EQ(bs::loadControls(controls), (bs::ControlSettings{1.25f, false, true}));
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
  game = -1;
  auto settings = bs::openStore(store);
  EXPECT_EQ(settings->readInt("rateus"), 1) << "the mission list was visited once";
}

}  // namespace
