// The real program in a window on SDL's offscreen video driver, told where the player's controls file lives: it
// writes the file with the defaults when it opens, and closes cleanly when asked to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/controls.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramControls, TheControlsOptionNamesTheFileTheWindowWrites) {
  std::string pattern = (fs::temp_directory_path() / "bs_program_XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  fs::path controls = dir / "mine" / "controls.conf";
  std::vector<std::string> argv = {BS_BINARY_DIR "/beamstrike", "--store", (dir / "settings.db").string(),
                                   "--ads", "none", "--controls", controls.string()};
  pid_t game = fork();
  if (game == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Mesa keeps a few hundred bytes of the GL context it tears down at exit; under the leak checker that alone
    // would fail the exit status this test reads. Every other check of the sanitizers stays on.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    freopen("/dev/null", "r", stdin);
    freopen("/dev/null", "w", stderr);
    execv(args[0], args.data());
    _exit(127);
  }
  ASSERT_GT(game, 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(controls) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(controls)) << "the window never wrote " << controls;
  kill(game, SIGTERM);  // SDL turns it into a closed window
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(loadControls(controls.string()), ControlSettings{});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bs::test
