// The real program on files that fight back: a file size limit that every write of the store and some replays pass,
// and a controls file that is a named pipe. The game says what it could not do, naming the file, ends its run by
// itself and loses nothing it had kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay/replay_files.h"
#include "app/store/sqlite_store.h"
#include "store/store_files.h"

namespace bs::test {
namespace {

struct Ended {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;
  std::string err;
};

// Runs the program with `args`, files limited to `fileLimit` bytes; what it says comes through a pipe, which no
// file size limit cuts short. A run that takes more than a minute is stopped by the alarm, as a start that hangs.
Ended run(const std::vector<std::string>& args, rlim_t fileLimit = RLIM_INFINITY) {
  int said[2];
  if (pipe(said) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> argv = {BS_BINARY_DIR "/beamstrike"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    int nothing = ::open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(said[1], STDERR_FILENO);
    close(said[0]);
    rlimit limit{fileLimit, fileLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_DFL);  // as a shell starts the game
    alarm(60);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  close(said[1]);
  Ended ended;
  char chunk[4096];
  for (ssize_t n; (n = read(said[0], chunk, sizeof chunk)) > 0;) ended.err.append(chunk, static_cast<std::size_t>(n));
  close(said[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (std::string line = text.substr(start, end - start); line.find(part) != std::string::npos)
      found.push_back(line);
  return found;
}

TEST(ProgramFiles, AFileSizeLimitEndsNoRunAndLosesNothingKept) {
  TempDir dir;
  const std::string store = dir.file("settings.db"), runs = dir.file("runs");
  {
    SqliteStore kept(store);
    kept.writeInt("grandtotal", 777);
    kept.writeInt("lev5", 5);
  }
  // Smaller than a page of the store and than the longer replays, larger than the shorter ones.
  Ended ended = run({"--headless", "--autoplay", "--ads", "none", "--store", store, "--record", runs}, 600);
  EXPECT_EQ(ended.signal, 0) << "ended by signal " << ended.signal;
  EXPECT_EQ(ended.status, 0) << ended.err;
  auto storeLines = linesWith(ended.err, "settings store " + store + " cannot be written");
  EXPECT_EQ(storeLines.size(), 1u) << ended.err;
  // Each run the limit refused is named, and each that was kept reads whole.
  auto refused = linesWith(ended.err, "replay " + runs + "/");
  for (const std::string& line : refused) EXPECT_NE(line.find(": cannot be written: "), std::string::npos) << line;
  EXPECT_GT(refused.size(), 0u) << "some runs pass the limit:\n" << ended.err;
  std::size_t keptRuns = 0;
  for (const char* folder : {"runs", "bests"})
    for (const auto& entry : fs::directory_iterator(dir.file(folder))) {
      EXPECT_EQ(entry.path().extension(), ".bsreplay") << "nothing half-written left: " << entry.path();
      EXPECT_NO_THROW(replay::load(entry.path().string())) << entry.path();
      keptRuns += folder == std::string("runs");
    }
  EXPECT_GT(keptRuns, 0u);
  EXPECT_EQ(keptRuns + refused.size(), 30u) << "every run is kept or named";
  SqliteStore after(store);
  EXPECT_EQ(after.readInt("grandtotal"), 777);
  EXPECT_EQ(after.readInt("lev5"), 5);
}

TEST(ProgramFiles, AControlsFileThatIsANamedPipeIsRefusedAndTheGameStarts) {
  TempDir dir;
  const std::string controls = dir.file("controls.conf");
  ASSERT_EQ(mkfifo(controls.c_str(), 0644), 0);
  Ended ended = run({"--headless", "--ads", "none", "--store", dir.file("settings.db"), "--controls", controls,
                     "--script", "/dev/null"});
  EXPECT_EQ(ended.signal, 0) << "the start hung: ended by signal " << ended.signal;
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(linesWith(ended.err, controls + ": cannot read the controls (it is a named pipe, not a plain file); "
                                 "playing with the defaults")
                .size(),
            1u)
      << ended.err;
  struct stat info {};
  ASSERT_EQ(stat(controls.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";
}

}  // namespace
}  // namespace bs::test
