// A writer process is killed at random moments, over and over, on the same store. After every kill the store must
// open whole, pass its integrity check, and hold every write whose call had returned: the latest returned value of
// each key, or the value of the one write the writer was in the middle of. No key may hold a value never written.
// BS_STORE_CRASH_KILLS sets the number of kills (scripts/store_crash_test.sh runs a long series).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "app/store/sqlite_store.h"
#include "store_files.h"

namespace bs {
namespace {

const std::vector<std::string> kKeys = {"Levelnumber", "gunnumber", "btn",  "lev2",   "lev17",
                                        "totalscore",  "grandtotal", "gun3", "rateus", "cont"};

std::string keyOf(int64_t write) { return kKeys[static_cast<std::size_t>(write) % kKeys.size()]; }

// Every write stores a value no other write stores, so a value from nowhere cannot pass for a real one.
int32_t valueOf(int64_t write) { return static_cast<int32_t>(static_cast<uint32_t>(write) * 2654435761u); }

int killsWanted() {
  const char* text = std::getenv("BS_STORE_CRASH_KILLS");
  return text && *text ? std::atoi(text) : 50;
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

  for (int round = 0; round < killsWanted(); ++round) {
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

}  // namespace
}  // namespace bs
