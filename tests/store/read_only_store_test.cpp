// A store the player may not write (a read-only file, a read-only folder) is not damaged: the game loads the
// progress it holds, plays on in memory and says that this run's progress will not be kept; the next run that may
// write finds the store as it was, its latest progress included, and restores no older backup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include "app/store/sqlite_store.h"
#include "store_files.h"

namespace bs {
namespace {

using test::TempDir;

// What the player's run saw: whether the store keeps writes, two progress keys, and the store's log lines.
struct Seen {
  bool persistent = false;
  int32_t grandtotal = 0, lev6 = 0;
  std::string log;
};

// Opens the store as the player, makes the writes, and tells what it saw.
Seen playerRun(const std::string& path, const std::vector<std::pair<std::string, int32_t>>& writes = {}) {
  std::string said = test::asPlayer([&] {
    log().clear();
    SqliteStore store(path);
    std::string out = fmt::format("{} {} {}\n", store.persistent() ? 1 : 0, store.readInt("grandtotal"),
                                  store.readInt("lev6"));
    for (const auto& [key, value] : writes) store.writeInt(key, value);
    for (const std::string& line : test::storeLogLines()) out += line + "\n";
    return out;
  });
  Seen seen;
  int persistent = 0;
  if (std::sscanf(said.c_str(), "%d %d %d", &persistent, &seen.grandtotal, &seen.lev6) != 3) {
    ADD_FAILURE() << said;
    return seen;
  }
  seen.persistent = persistent == 1;
  seen.log = said.substr(said.find('\n') + 1);
  return seen;
}

class ReadOnlyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::giveToPlayer(dir.path());
    // A backup of the older progress, then a later run's progress on top of it.
    ASSERT_TRUE(playerRun(path, {{"grandtotal", 2550}, {"lev5", 5}}).persistent);
    ASSERT_TRUE(playerRun(path, {{"lev6", 6}}).persistent);
    ASSERT_EQ(test::rawSql(path + ".backup", "SELECT count(*) FROM settings WHERE key = 'lev6'"), "0");
  }

  // The read-only run: the progress is there, the line says it will not be kept and names the file.
  void expectPlaysOnWithoutKeeping(const Seen& seen) {
    EXPECT_FALSE(seen.persistent);
    EXPECT_EQ(seen.grandtotal, 2550);
    EXPECT_EQ(seen.lev6, 6) << seen.log;
    EXPECT_NE(seen.log.find(path + " cannot be written"), std::string::npos) << seen.log;
    EXPECT_NE(seen.log.find("will not be kept"), std::string::npos) << seen.log;
    EXPECT_EQ(seen.log.find("damaged"), std::string::npos) << seen.log;
  }

  // The next run that may write: the latest progress, nothing set aside, nothing said.
  void expectTheStoreAsItWas() {
    Seen seen = playerRun(path, {{"lev7", 7}});
    EXPECT_TRUE(seen.persistent) << seen.log;
    EXPECT_EQ(seen.grandtotal, 2550);
    EXPECT_EQ(seen.lev6, 6) << "the last run's progress, not the older backup";
    EXPECT_EQ(seen.log, "");
    EXPECT_TRUE(test::filesStartingWith(dir.path(), "settings.db.damaged").empty());
    EXPECT_EQ(test::rawSql(path, "SELECT value FROM settings WHERE key = 'lev7'"), "7");
  }

  TempDir dir;
  std::string path = dir.file("settings.db");
};

TEST_F(ReadOnlyStoreTest, AReadOnlyFileIsReadAndLeavesNothingThatLooksLikeDamage) {
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  expectPlaysOnWithoutKeeping(playerRun(path, {{"lev6", 60}}));
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  expectTheStoreAsItWas();
}

TEST_F(ReadOnlyStoreTest, ReadOnlyLogFilesLeftBesideAWritableStoreAreNotDamage) {
  // What an older run on a read-only store left: its empty log and index, as read-only as the file was.
  for (const char* suffix : {"-wal", "-shm"}) {
    test::writeBytes(path + suffix, "");
    ASSERT_EQ(chmod((path + suffix).c_str(), 0444), 0);
    test::giveToPlayer(path + suffix);
  }
  expectTheStoreAsItWas();
}

TEST_F(ReadOnlyStoreTest, AReadOnlyFolderIsReadAndIsNotDamage) {
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  expectPlaysOnWithoutKeeping(playerRun(path, {{"lev6", 60}}));
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  expectTheStoreAsItWas();
}

}  // namespace
}  // namespace bs
