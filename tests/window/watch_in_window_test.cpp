// `beamstrike --replay FILE` with a window (SDL's offscreen video driver): the replay plays in the window, with its
// controls, to its end, and the program then prints the very line the headless playback prints and opens no store.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bs::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
  std::string out;
  int status = -1;
};

Ran run(const std::string& command) {
  Ran r;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return r;
  for (int c; (c = std::fgetc(pipe)) != EOF;) r.out += static_cast<char>(c);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(WatchInTheWindow, AReplayNamedOnTheCommandLinePlaysThereToItsEndAndEndsWithTheHeadlessLine) {
  std::string pattern = (fs::temp_directory_path() / "bs_watch_window_XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  const std::string program = BS_BINARY_DIR "/beamstrike";
  // Two seconds of mission 1, then the pause screen's way back to the missions: a short run of its own.
  std::ofstream(dir / "run.txt") << "setkey Levelnumber 0\nload GamePlay\nrun 2\npress /PauseMenu/PauseButton\nstep 2\n"
                                    "press /PauseMenu/PauseScreen/Missions\nrun 6\nquit\n";
  Ran recorded = run(program + " --headless --store :memory: --record " + (dir / "runs").string() + " --script " +
                     (dir / "run.txt").string());
  ASSERT_EQ(recorded.status, 0) << recorded.out;
  ASSERT_TRUE(fs::exists(dir / "runs"));
  fs::path file = fs::directory_iterator(dir / "runs")->path();

  Ran headless = run(program + " --headless --replay " + file.string());
  ASSERT_EQ(headless.status, 0) << headless.out;
  Ran windowed = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "
                     "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
                     program + " --replay " + file.string() + " --store " + (dir / "player.db").string() + " --controls " +
                     (dir / "controls.conf").string());
  EXPECT_EQ(windowed.status, 0) << windowed.out;
  EXPECT_EQ(windowed.out, headless.out);
  EXPECT_NE(windowed.out.find("\"screen\":\"LevelSelection\""), std::string::npos) << windowed.out;
  EXPECT_FALSE(fs::exists(dir / "player.db")) << "the player's store is never opened for a replay";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bs::test
