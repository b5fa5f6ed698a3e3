// A writer process is killed at random moments, over and over, on the same store. After every kill the store must
// open whole, pass its integrity check, and hold every write whose call had returned: the latest returned value of
// each key, or the value of the one write the writer was in the middle of. No key may hold a value never written.
// Then the program itself is killed the same way while the bot plays and it keeps its bests and runs: every file
// it had kept reads, no best or progress is lost, and the next start leaves no part file of a killed write.
// BS_STORE_CRASH_KILLS sets the number of kills of each (scripts/store_crash_test.sh runs a long series).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "app/replay/bests.h"
#include "app/replay/replay_files.h"
#include "app/store/sqlite_store.h"
#include "store_files.h"

namespace bs {
namespace {

const std::vector<std::string> kKeys = {"Levelnumber", "gunnumber", "btn",  "lev2",   "lev17",
                                        "totalscore",  "grandtotal", "gun3", "rateus", "cont"};

std::string keyOf(int64_t write) { return kKeys[static_cast<std::size_t>(write) % kKeys.size()]; }

// Every write stores a value no other write stores, so a value from nowhere cannot pass for a real one.
int32_t valueOf(int64_t write) { return static_cast<int32_t>(static_cast<uint32_t>(write) * 2654435761u); }

int killsWanted(int byDefault) {
  const char* text = std::getenv("BS_STORE_CRASH_KILLS");
  return text && *text ? std::atoi(text) : byDefault;
}

// The child: opens the store and writes until it is killed, reporting each write's number once the call returned.
[[noreturn]] void runWriter(const std::string& path, int64_t first, int report) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  SqliteStore store(path);
  if (!store.persistent()) _exit(3);
  for (int64_t write = first; write < first + 1000000; ++write) {
    store.writeInt(keyOf(write), valueOf(write));
    if (::write(report, &write, sizeof write) != sizeof write) _exit(4);
  }
  _exit(5);
}

struct Counts {
  int kills = 0;
  int killedBeforeAnyWrite = 0;
  int64_t writesReturned = 0;
  int inFlightLanded = 0;
  int inFlightLost = 0;
};

TEST(StoreCrash, EveryReturnedWriteSurvivesAKillAtARandomMoment) {
  test::TempDir dir;
  const std::string path = dir.file("settings.db");
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> delayUs(0, 12000);
  std::map<std::string, int32_t> expected;  // what each key must hold; absent: never written
  int64_t next = 0;                         // number of the next write a child will make
  Counts counts;

  for (int round = 0; round < killsWanted(50); ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      runWriter(path, next, pipeFds[1]);
    }
    close(pipeFds[1]);

    std::optional<int64_t> lastReturned;
    auto take = [&](int timeoutMs) {
      pollfd fd{pipeFds[0], POLLIN, 0};
      if (poll(&fd, 1, timeoutMs) <= 0) return false;
      int64_t reports[512];
      ssize_t got = read(pipeFds[0], reports, sizeof reports);
      if (got <= 0) return false;
      for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(int64_t)); ++i) {
        EXPECT_EQ(reports[i], lastReturned ? *lastReturned + 1 : next);
        lastReturned = reports[i];
        expected[keyOf(reports[i])] = valueOf(reports[i]);
        ++counts.writesReturned;
      }
      EXPECT_EQ(got % static_cast<ssize_t>(sizeof(int64_t)), 0);
      return true;
    };
    // Every other kill lands while the store opens; the rest count from its first returned write, so that on a busy
    // machine, where opening alone may take longer than the longest delay, kills still land among the writes.
    if (round % 2 == 1) {
      for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
           !lastReturned && std::chrono::steady_clock::now() < until;)
        take(100);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
    while (std::chrono::steady_clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      take(static_cast<int>(left.count()));
    }
    kill(child, SIGKILL);
    while (take(1000)) {
    }
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ++counts.kills;
    if (!lastReturned) ++counts.killedBeforeAnyWrite;
    int64_t inFlight = lastReturned ? *lastReturned + 1 : next;
    next = inFlight + 1;

    ASSERT_EQ(test::rawSql(path, "PRAGMA integrity_check"), "ok") << "after kill " << counts.kills;
    log().clear();
    SqliteStore store(path);
    ASSERT_TRUE(store.persistent());
    ASSERT_TRUE(test::storeLogLines().empty()) << "after kill " << counts.kills;
    std::string known = "'" + kKeys[0] + "'";
    for (std::size_t i = 1; i < kKeys.size(); ++i) known += ",'" + kKeys[i] + "'";
    ASSERT_EQ(test::rawSql(path, "SELECT count(*) FROM settings WHERE key NOT IN (" + known + ")"), "0");
    for (const std::string& key : kKeys) {
      int32_t found = store.readInt(key);
      auto known = expected.find(key);
      int32_t mustHold = known == expected.end() ? 0 : known->second;
      if (found == mustHold) {
        if (key == keyOf(inFlight)) ++counts.inFlightLost;
        continue;
      }
      ASSERT_TRUE(key == keyOf(inFlight) && found == valueOf(inFlight))
          << "after kill " << counts.kills << ", \"" << key << "\" holds " << found << " instead of " << mustHold;
      expected[key] = found;
      ++counts.inFlightLanded;
    }
  }
  std::printf(
      "store crash test: %d kills (%d before the first write returned), %lld writes returned and all found; "
      "the write in flight at the kill: %d landed, %d not\n",
      counts.kills, counts.killedBeforeAnyWrite, static_cast<long long>(counts.writesReturned), counts.inFlightLanded,
      counts.inFlightLost);
  EXPECT_EQ(counts.inFlightLanded + counts.inFlightLost, counts.kills);
}

// The program, its output into files in `dir`; its process.
pid_t startProgram(const std::vector<std::string>& args, const std::string& dir) {
  pid_t child = fork();
  if (child != 0) return child;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::vector<std::string> argv = {BS_BINARY_DIR "/beamstrike"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  int out = ::open((dir + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = ::open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  execv(pointers[0], pointers.data());
  _exit(127);
}

// Every key of the store file and its value, read past the game's store.
std::map<std::string, int64_t> keysIn(const std::string& path) {
  std::map<std::string, int64_t> keys;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW)
    keys[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = sqlite3_column_int64(rows, 1);
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return keys;
}

// The replays of a folder by name, each as it reads (a file that does not read fails the test), and the names of
// the part files in it.
struct Folder {
  std::map<std::string, replay::Outcome> replays;
  std::vector<std::string> parts;
};

Folder look(const std::string& dir) {
  Folder found;
  std::error_code e;
  for (const test::fs::directory_entry& entry : test::fs::directory_iterator(dir, e)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 5 && name.substr(name.size() - 5) == ".part") {
      found.parts.push_back(name);
    } else {
      try {
        found.replays[name] = replay::load(entry.path().string()).outcome;
      } catch (const replay::ReplayError& error) {
        ADD_FAILURE() << "a kept file does not read: " << error.what();
      }
    }
  }
  return found;
}

TEST(StoreCrash, TheProgramKilledWhileItKeepsBestsAndRunsLosesNothing) {
  test::TempDir dir;
  const std::string store = dir.file("settings.db"), runs = dir.file("runs"), bests = dir.file("bests");
  const std::string out = dir.file("out");
  test::fs::create_directory(out);
  auto status = [](pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  };
  // The bot's thirty missions, on another seed each time, so that the runs differ and some beat the bests kept.
  auto play = [&](int seed) {
    return startProgram({"--headless", "--autoplay", "--ads", "none", "--seed", std::to_string(seed), "--store",
                         store, "--record", runs},
                        out);
  };
  // A whole run first: it keeps every mission's first best, and how long it takes (a sanitized build plays many
  // times slower) spreads the kills over the whole of a run.
  auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(status(play(0)), 0) << test::readBytes(out + "/stderr.txt");
  auto whole = std::chrono::steady_clock::now() - began;
  std::mt19937 random(20270103u);
  std::uniform_int_distribution<int64_t> delayUs(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  int kills = 0, endedByThemselves = 0, partsLeft = 0, bestsImproved = 0;
  std::size_t filesRead = 0;
  Folder runsBefore = look(runs), bestsBefore = look(bests);
  std::map<std::string, int64_t> keysBefore = keysIn(store);
  ASSERT_EQ(bestsBefore.replays.size(), 30u);

  for (int round = 1; kills < killsWanted(20); ++round) {
    ASSERT_LT(round, 4 * killsWanted(20) + 20) << "the program ends before its kill too often";
    pid_t game = play(round);
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(game, SIGKILL);
    int ended = status(game);
    if (WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL) {
      ++kills;
    } else {
      ASSERT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << test::readBytes(out + "/stderr.txt");
      ++endedByThemselves;
    }

    // Everything kept before the kill is there and reads, and no best is worse than it was.
    Folder runsNow = look(runs), bestsNow = look(bests);
    partsLeft += static_cast<int>(runsNow.parts.size() + bestsNow.parts.size());
    filesRead += runsNow.replays.size() + bestsNow.replays.size();
    for (const auto& [name, outcome] : runsBefore.replays)
      ASSERT_TRUE(runsNow.replays.contains(name)) << "after kill " << kills << ", run " << name << " is gone";
    for (const auto& [name, outcome] : bestsBefore.replays) {
      ASSERT_TRUE(bestsNow.replays.contains(name)) << "after kill " << kills << ", best " << name << " is gone";
      const replay::Outcome& now = bestsNow.replays[name];
      ASSERT_FALSE(replay::beats(outcome, replay::Best{now.score, now.timeLeft, name})) << "after kill " << kills;
      if (now.score != outcome.score || now.timeLeft != outcome.timeLeft) ++bestsImproved;
    }
    for (const auto& [name, outcome] : bestsNow.replays)
      ASSERT_EQ(name.find(replay::Bests::kSetAside), std::string::npos) << "a best was set aside as unread: " << name;

    // The next start: the store opens as it was, and the part files of killed writes are gone.
    pid_t next = startProgram({"--headless", "--ads", "none", "--store", store, "--record", runs, "--script",
                               "/dev/null"},
                              out);
    ASSERT_EQ(status(next), 0);
    std::string said = test::readBytes(out + "/stderr.txt");
    ASSERT_EQ(said.find("settings store"), std::string::npos) << "after kill " << kills << ": " << said;
    ASSERT_TRUE(look(runs).parts.empty()) << "after kill " << kills;
    ASSERT_TRUE(look(bests).parts.empty()) << "after kill " << kills;
    ASSERT_EQ(test::rawSql(store, "PRAGMA integrity_check"), "ok") << "after kill " << kills;
    std::map<std::string, int64_t> keysNow = keysIn(store);
    for (const auto& [key, value] : keysBefore) {
      ASSERT_TRUE(keysNow.contains(key)) << "after kill " << kills << ", \"" << key << "\" is gone";
      // A mission unlocked or a gun bought stays so.
      if (std::regex_match(key, std::regex("(lev|gun)[0-9]+")) && value != 0) {
        ASSERT_EQ(keysNow[key], value) << "after kill " << kills << ": " << key;
      }
    }
    runsBefore = std::move(runsNow);
    bestsBefore = std::move(bestsNow);
    keysBefore = std::move(keysNow);
  }
  std::printf(
      "program crash test: %d kills (and %d runs that ended first), %zu kept replays read after them, %zu runs and "
      "%zu bests at the end, %d bests bettered, %d part files of killed writes removed at the next start\n",
      kills, endedByThemselves, filesRead, runsBefore.replays.size(), bestsBefore.replays.size(), bestsImproved,
      partsLeft);
}

}  // namespace
}  // namespace bs
