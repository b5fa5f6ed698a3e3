// The store on disk: values survive a reopen, an unchanged write touches no file, and it opens whatever it finds.
#include "app/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "store_files.h"

namespace bs {
namespace {

using test::TempDir;

// The two ends of the range, so a round trip that narrows a value or drops its sign shows up.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class SqliteStoreTest : public ::testing::Test {
 protected:
  // The log outlives each test, so lines left by an earlier one would otherwise count in the
  // storeLogLines() checks.
  void SetUp() override { log().clear(); }
  TempDir dir;
  // Must stay below `dir`: members are initialised in order of declaration, and this one calls
  // dir.file().
  std::string path = dir.file("settings.db");
};

TEST_F(SqliteStoreTest, AnEmptyStoreReadsZero) {
  SqliteStore store(path);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.readInt(keys::kGrandTotal), 0);
  EXPECT_EQ(store.readInt("lev5"), 0);
  EXPECT_TRUE(test::storeLogLines().empty());
}

TEST_F(SqliteStoreTest, ValuesSurviveAReopenWithKeysCaseSensitiveAndBoundAsData) {
  // Each odd key guards one mistake: two differ only in case, one is empty, one would end the
  // statement if pasted into the SQL. The last two are built with an explicit length of 5, which
  // keeps the bytes after the NUL; cut at the NUL, both would be "lev" and the second write would
  // replace the first.
  const std::vector<std::pair<std::string, int32_t>> written = {
      {"Levelnumber", 7},  {"levelnumber", -3}, {"grandtotal", kMax}, {"cont", kMin},
      {"lev30", 30},       {"", 11},            {"it's \"quoted\"; DROP TABLE settings; --", 42},
      {"gun1", 0},         {std::string("lev\0a", 5), 1}, {std::string("lev\0b", 5), 2},
  };
  {
    SqliteStore store(path);
    for (const auto& [key, value] : written) store.writeInt(key, value);
    // Reads only after every write is done, so a key that overwrote another is noticed.
    for (const auto& [key, value] : written) EXPECT_EQ(store.readInt(key), value) << "at once: " << key;
  }
  SqliteStore reopened(path);
  for (const auto& [key, value] : written) EXPECT_EQ(reopened.readInt(key), value) << key;
  // A missing key reads as 0, so reading "gun1" back cannot show that its 0 was stored; the row
  // count can.
  EXPECT_EQ(test::rawSql(path, "SELECT count(*) FROM settings"), std::to_string(written.size()));
  EXPECT_TRUE(test::storeLogLines().empty());
}

TEST_F(SqliteStoreTest, AReturnedWriteIsAlreadyInTheFileForAnyOtherReader) {
  SqliteStore store(path);
  store.writeInt("lev5", 5);
  store.writeInt("lev5", 6);
  // The store is still open here and rawSql uses its own connection, so it sees only what has been
  // committed.
  EXPECT_EQ(test::rawSql(path, "SELECT value FROM settings WHERE key = 'lev5'"), "6");
}

struct FileState {
  off_t size;
  int64_t modifiedNs;
  bool operator==(const FileState&) const = default;
};

// A file that does not exist gives {-1, -1}, so one that appears or vanishes between two calls
// compares as changed.
FileState stateOf(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {-1, -1};
  return {info.st_size, int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

TEST_F(SqliteStoreTest, AWriteOfTheValueAlreadyStoredTouchesNoFile) {
  SqliteStore store(path);
  store.writeInt(keys::kGrandTotal, 2550);
  // In WAL mode a commit goes to the "-wal" file first and may leave the main file alone, so both
  // are watched.
  auto files = [&] { return std::vector<FileState>{stateOf(path), stateOf(path + "-wal")}; };
  std::vector<FileState> before = files();
  int64_t rows = store.rowsWritten();
  for (int frame = 0; frame < 100; ++frame) store.writeInt(keys::kGrandTotal, 2550);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(store.rowsWritten(), rows);
  store.writeInt(keys::kGrandTotal, 2551);  // both measures do see a real write
  EXPECT_NE(files(), before);
  EXPECT_EQ(store.rowsWritten(), rows + 1);
}

TEST_F(SqliteStoreTest, TheCompletionScreenBanksOnceAndItsFramesWriteNothing) {
  {
    SqliteStore store(path);
    store.writeInt(keys::kTotalScore, 350);
    store.writeInt(keys::kGrandTotal, 1200);
  }
  SqliteStore store(path);
  // Taken once, before the frames: with 350 and 1200 stored it must give 2550, and the loop then
  // repeats that number.
  int32_t totalsum = bankedTotal(store);
  store.writeInt(keys::kGrandTotal, totalsum);
  FileState wal = stateOf(path + "-wal");
  int64_t rows = store.rowsWritten();
  for (int frame = 0; frame < 100; ++frame) store.writeInt(keys::kGrandTotal, totalsum);
  EXPECT_EQ(stateOf(path + "-wal"), wal);
  EXPECT_EQ(store.rowsWritten(), rows);
  EXPECT_EQ(test::rawSql(path, "SELECT value FROM settings WHERE key = 'grandtotal'"), "2550");
}

TEST_F(SqliteStoreTest, AStoreInMemoryLeavesNoFile) {
  {
    SqliteStore store(":memory:");
    store.writeInt("rateus", 3);
    EXPECT_EQ(store.readInt("rateus"), 3);
  }
  SqliteStore again(":memory:");
  EXPECT_EQ(again.readInt("rateus"), 0);
  // As an ordinary file name this would be a relative path, so a stray file would land in the
  // working directory.
  EXPECT_FALSE(test::fs::exists(":memory:"));
}

TEST_F(SqliteStoreTest, OpeningCreatesTheFoldersAndTheFileIsAnOrdinaryWalDatabase) {
  std::string nested = dir.file("a/b/c/settings.db");
  {
    auto store = openStore(nested);
    store->writeInt("btn", 2);
  }
  // WAL mode is recorded in the database file itself, so a separate connection reports it after
  // the store has closed.
  EXPECT_EQ(test::rawSql(nested, "PRAGMA journal_mode"), "wal");
  // Compares the stored statement as text, so even a change of spacing in the schema fails here.
  EXPECT_EQ(test::rawSql(nested, "SELECT sql FROM sqlite_master WHERE name = 'settings'"),
            "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)");
  EXPECT_EQ(openStore(nested)->readInt("btn"), 2);
}

TEST_F(SqliteStoreTest, ACleanOpenLeavesABackupOfWhatItFound) {
  {
    SqliteStore store(path);
    store.writeInt("gun2", 2);
  }
  { SqliteStore store(path); }
  // The backup is taken on opening, so it is the second, otherwise idle, open that captures the 2
  // written by the first.
  EXPECT_EQ(test::rawSql(path + ".backup", "SELECT value FROM settings WHERE key = 'gun2'"), "2");
  EXPECT_EQ(test::rawSql(path + ".backup", "PRAGMA integrity_check"), "ok");
  EXPECT_FALSE(test::fs::exists(path + ".backup-new"));
}

class DefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    // A variable that was unset beforehand has no entry in saved_, so this one is removed first
    // and put back only if it was there.
    unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  // Holds copies, because a later setenv may invalidate the pointer getenv returned.
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(DefaultPathTest, FollowsTheXdgDataHomeAndFallsBackToLocalShare) {
  // Pinned so that the expected fallback path does not depend on who runs the test.
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(defaultStorePath(), "/data/xdg/beamstrike/settings.db");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(defaultStorePath(), "/home/player/.local/share/beamstrike/settings.db");
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute, so not valid
  EXPECT_EQ(defaultStorePath(), "/home/player/.local/share/beamstrike/settings.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultStorePath(), "/home/player/.local/share/beamstrike/settings.db");
}

}  // namespace
}  // namespace bs
