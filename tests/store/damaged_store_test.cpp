// Whatever the store finds on disk, the game starts: a damaged store is kept beside it under a name that says so
// and replaced by the last good backup, or by fresh progress; a store that cannot be written leaves the game on
// the values in memory. Each case leaves a line in the log naming the file, and nothing stored is lost silently.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/store/sqlite_store.h"
#include "store_files.h"

namespace bs {
namespace {

using test::TempDir;

// Enough keys with long names that the store spans several pages, so a cut or a scribble lands inside data.
void writeProgress(Store& store) {
  // The tests read these two keys back: 2550 and 5 mean the backup came through, 0 means fresh
  // progress.
  store.writeInt("grandtotal", 2550);
  store.writeInt("lev5", 5);
  // The value equals the number in the key, so key_199 must read 199 again after a restore.
  for (int i = 0; i < 200; ++i) store.writeInt(fmt::format("key_{:03}_padding_padding_padding_padding", i), i);
}

// One way to spoil a store file. The store is closed when apply runs, so it works on the file
// alone with no open connection in the way.
struct Damage {
  // Shown by PrintTo when a test fails, and turned into the test's name by testName.
  const char* name;
  std::function<void(const std::string& path)> apply;
};

// The old file goes first: run on the existing store, a CREATE TABLE settings would fail because
// that table is already there.
void replaceWithDatabase(const std::string& path, const std::string& sql) {
  test::fs::remove(path);
  test::rawSql(path, sql);
}

// GoogleTest finds this by argument lookup and prints the case's description; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid for the test registration.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string bytes;
         // A fixed pattern, the same on every run: it starts 0, 138, 25, which is not the text an
         // SQLite file begins with.
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
         test::writeBytes(path, bytes);
       }},
      {"a database cut in half",
       [](const std::string& path) { test::fs::resize_file(path, test::fs::file_size(path) / 2); }},
      {"a header cut short", [](const std::string& path) { test::fs::resize_file(path, 60); }},
      {"a page scribbled over",
       [](const std::string& path) {
         std::string bytes = test::readBytes(path);
         // With SQLite's default page size of 4096 this is the second page. The first page, with
         // header and schema, stays whole, so the damage shows up only once the data pages are
         // read. The second bound keeps a shorter file from being written past its end.
         for (std::size_t i = 4096; i < 2 * 4096 && i < bytes.size(); ++i) bytes[i] = '\xA5';
         test::writeBytes(path, bytes);
       }},
      {"another program's database",
       [](const std::string& path) {
         // A sound SQLite file with no settings table: a check of the file's integrity alone would
         // accept it.
         replaceWithDatabase(path, "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('a', 1.5)");
       }},
      {"a settings table of another shape",
       [](const std::string& path) {
         // The table has the right name but its value column holds text, so finding a table called
         // settings is not enough.
         replaceWithDatabase(path, "CREATE TABLE settings (key TEXT, value TEXT); INSERT INTO settings VALUES ('x', 'y')");
       }},
      {"a value that is text",
       [](const std::string& path) { test::rawSql(path, "UPDATE settings SET value = 'abc' WHERE key = 'lev5'"); }},
      {"a value that is a fraction",
       [](const std::string& path) { test::rawSql(path, "UPDATE settings SET value = 3.5 WHERE key = 'lev5'"); }},
      {"a trigger that wipes the other keys on the next write",
       [](const std::string& path) {
         // The file is well formed and its values are right at opening; the loss would come with
         // the first insert. The restore test therefore writes lev6 and then expects grandtotal to
         // be there still.
         test::rawSql(path, "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key <> "
                            "NEW.key; END");
       }},
      {"an index that refuses a large value stored twice",
       [](const std::string& path) {
         // The stored values reach 2550 at most, so the index is created without a conflict. It
         // would refuse a write only when a second key took the same value above 1000000.
         test::rawSql(path, "CREATE UNIQUE INDEX one_each ON settings (value) WHERE value > 1000000");
       }},
      {"a schema naming a collation that does not exist",
       [](const std::string& path) {
         // The stored CREATE statement is edited as text, so the pages stay well formed while the
         // table's definition cannot be used. The edit depends on that statement containing "key
         // TEXT"; with other wording, replace would change nothing and the case would damage
         // nothing.
         test::rawSql(path, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'key TEXT', "
                            "'key TEXT COLLATE nosuch') WHERE name = 'settings'");
       }},
      {"a header naming no text encoding, which SQLite notices only when it reads the schema again",
       [](const std::string& path) {
         std::string bytes = test::readBytes(path);
         // The length 4 is needed because the literal begins with a zero byte: without it the
         // string would be empty, and replace would cut four bytes out and shift the rest of the
         // file.
         bytes.replace(56, 4, std::string("\0\0\0\x14", 4));
         test::writeBytes(path, bytes);
       }},
      {"a header asking for a write format SQLite does not know",
       [](const std::string& path) {
         std::string bytes = test::readBytes(path);
         // Byte 18 of the header is the write format, where SQLite knows 1 and 2; this sets it to
         // 200. SQLite can still read such a file but refuses to write to it.
         bytes[18] = '\xc8';
         test::writeBytes(path, bytes);
       }},
      {"a header naming no text encoding and a read format of 0, which opening rewrites before it finds the damage",
       [](const std::string& path) {
         std::string bytes = test::readBytes(path);
         bytes.replace(56, 4, std::string("\0\0\0\x14", 4));
         // Opening may change the file itself here, yet the test compares the kept copy with the
         // bytes read before opening, so the copy has to show the file as it was found.
         bytes[19] = '\0';
         test::writeBytes(path, bytes);
       }},
      {"a value beyond 32 bits",
       [](const std::string& path) {
         // This is 2 to the power 40, whose low 32 bits are all zero: cut down to an int32_t it
         // would pass as a plain 0.
         test::rawSql(path, "UPDATE settings SET value = 1099511627776 WHERE key = 'lev5'");
       }},
  };
  return all;
}

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {
 protected:
  // Two openings are needed: the first stores the progress, the second finds it sound and leaves
  // the backup. The braces close each store before the next step touches the file.
  void SetUp() override {
    {
      SqliteStore store(path);
      writeProgress(store);
    }
    { SqliteStore cleanOpen(path); }  // leaves the backup
    ASSERT_TRUE(test::fs::exists(path + ".backup"));
    // The log outlives a test, and the checks below count its lines exactly.
    log().clear();
  }

  // Damages the store and returns the bytes of the damaged file.
  std::string damage() {
    GetParam().apply(path);
    // Read before any store opens the file, since opening may alter it.
    return test::readBytes(path);
  }

  void expectKeptAsDamaged(const std::string& damagedBytes) {
    auto kept = test::filesStartingWith(dir.path(), "settings.db.damaged-");
    // A write-ahead log set aside with the store carries the same prefix and ends in -wal; it is
    // left out so that the count below is of database files.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const std::string& f) { return f.size() > 4 && f.substr(f.size() - 4) == "-wal"; }),
               kept.end());
    // A failed ASSERT leaves just this helper, protecting the kept[0] below; the calling test goes
    // on.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(test::readBytes(kept[0]) == damagedBytes) << "the damaged file is kept exactly as it was found";
    // Reading the lines also takes them out of the log: the restore test later expects an empty
    // log without clearing it in between.
    auto lines = test::storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(kept[0]), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  }

  // Must stay above path, whose initializer uses it; members are initialized in the order they are
  // declared.
  TempDir dir;
  std::string path = dir.file("settings.db");
};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheBackupRestored) {
  std::string damagedBytes = damage();
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.readInt("grandtotal"), 2550);
    EXPECT_EQ(store.readInt("lev5"), 5);
    EXPECT_EQ(store.readInt("key_199_padding_padding_padding_padding"), 199);
    expectKeptAsDamaged(damagedBytes);
    // A restored store must also take new writes; the reopening below shows that this one reached
    // the disk.
    store.writeInt("lev6", 6);
  }
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.readInt("lev6"), 6);
  EXPECT_EQ(reopened.readInt("grandtotal"), 2550);
  EXPECT_TRUE(test::storeLogLines().empty()) << "the restored store opens cleanly";
}

TEST_P(DamagedStoreTest, WithoutABackupIsKeptAsideAndTheGameStartsFresh) {
  // With the backup gone before the damage is done, nothing is left to restore from, and keys that
  // were never written read as 0.
  test::fs::remove(path + ".backup");
  std::string damagedBytes = damage();
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.readInt("grandtotal"), 0);
    EXPECT_EQ(store.readInt("lev5"), 0);
    expectKeptAsDamaged(damagedBytes);
    store.writeInt("lev2", 2);
  }
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.readInt("lev2"), 2);
}

// A case's description as the name of its test.
std::string testName(const char* description) {
  std::string name;
  // GoogleTest accepts letters, digits and underscores in these names, so "a header cut short"
  // becomes a_header_cut_short. Names must also be unique within a suite: two descriptions that
  // differ just in punctuation would collide.
  for (char c : std::string(description)) name += std::isalnum(c) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedStoreTest, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return testName(info.param.name); });

// What leaves a store holding nothing beside a good backup: the backup is its progress.
struct Emptying {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

void PrintTo(const Emptying& emptying, std::ostream* out) { *out << emptying.name; }

// None of these is damage to SQLite: an empty file counts as an empty database, a missing one is
// created, and the last still has its table. The loss shows only in comparison with the backup.
const Emptying kEmptyings[] = {
    {"emptied to 0 bytes", [](const std::string& path) { test::writeBytes(path, ""); }},
    {"deleted", [](const std::string& path) { test::fs::remove(path); }},
    {"replaced by a store of no keys", [](const std::string& path) { test::rawSql(path, "DELETE FROM settings"); }},
};

class EmptiedStoreTest : public ::testing::TestWithParam<Emptying> {
 protected:
  void SetUp() override {
    {
      SqliteStore store(path);
      writeProgress(store);
    }
    { SqliteStore cleanOpen(path); }  // leaves the backup
    log().clear();
  }
  TempDir dir;
  std::string path = dir.file("settings.db");
};

TEST_P(EmptiedStoreTest, IsPutBackFromTheBackupWhichIsNeverOverwrittenWithNothing) {
  GetParam().apply(path);
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.readInt("grandtotal"), 2550);
    EXPECT_EQ(store.readInt("key_199_padding_padding_padding_padding"), 199);
    auto lines = test::storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + " holds no progress"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("restored the backup " + path + ".backup"), std::string::npos) << lines[0];
    store.writeInt("lev6", 6);
  }
  // Read straight from the backup file, and before the store is opened again, because opening is
  // what refreshes the backup.
  EXPECT_EQ(test::rawSql(path + ".backup", "SELECT value FROM settings WHERE key = 'grandtotal'"), "2550");
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.readInt("lev6"), 6);
  EXPECT_EQ(reopened.readInt("grandtotal"), 2550);
  EXPECT_TRUE(test::storeLogLines().empty()) << "the restored store opens cleanly";
  EXPECT_TRUE(test::filesStartingWith(dir.path(), "settings.db.damaged").empty()) << "nothing was damaged";
}

INSTANTIATE_TEST_SUITE_P(Store, EmptiedStoreTest, ::testing::ValuesIn(kEmptyings),
                         [](const auto& info) { return testName(info.param.name); });

class StoreRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { log().clear(); }
  TempDir dir;
  std::string path = dir.file("settings.db");
};

TEST_F(StoreRecoveryTest, AStoreThatLostKeysNeverReplacesTheBackupThatHoldsThem) {
  {
    SqliteStore store(path);
    writeProgress(store);
  }
  { SqliteStore cleanOpen(path); }
  // Taken while the backup still holds lev5, to compare with the copy set aside later.
  std::string backup = test::readBytes(path + ".backup");
  test::rawSql(path, "DELETE FROM settings WHERE key = 'lev5'");  // keys are never deleted: this is progress lost
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.readInt("grandtotal"), 2550) << "the store itself is kept";
  }
  // The hyphen keeps the current settings.db.backup out of the match, but a leftover
  // settings.db.backup-new would be counted and fail the test.
  auto kept = test::filesStartingWith(dir.path(), "settings.db.backup-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(test::readBytes(kept[0]) == backup) << "the backup that holds the lost key, as it was";
  auto lines = test::storeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + " lacks keys its backup holds; kept that backup as " + kept[0]), std::string::npos)
      << lines[0];
  { SqliteStore again(path); }
  EXPECT_TRUE(test::storeLogLines().empty()) << "said once: the new backup holds what the store does";
  EXPECT_EQ(test::filesStartingWith(dir.path(), "settings.db.backup-").size(), 1u);
}

TEST_F(StoreRecoveryTest, ASecondDamageNeverOverwritesTheFirstDamagedCopy) {
  test::writeBytes(path, std::string(4096, 'a'));
  { SqliteStore store(path); }
  // Overwrites the fresh store that the first recovery put in place; the other letter tells the
  // two damaged copies apart.
  test::writeBytes(path, std::string(4096, 'b'));
  { SqliteStore store(path); }
  auto kept = test::filesStartingWith(dir.path(), "settings.db.damaged-");
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> contents;
  for (const auto& file : kept)
    if (file.find("-wal") == std::string::npos) contents.push_back(test::readBytes(file));
  // Sorted by content, so the test does not depend on how the names of the two copies order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'a'), std::string(4096, 'b')}));
}

TEST_F(StoreRecoveryTest, TheWriteAheadLogOfADamagedStoreGoesWithItAndIsNeverReplayedOntoTheBackup) {
  {
    SqliteStore store(path);
    writeProgress(store);
  }
  { SqliteStore cleanOpen(path); }
  std::string walLeftByACrash;
  {
    SqliteStore store(path);
    // Negated values reveal a replayed log: key_150 would read -150 instead of the backup's 150,
    // and grandtotal 9999 instead of 2550.
    for (int i = 0; i < 200; ++i) store.writeInt(fmt::format("key_{:03}_padding_padding_padding_padding", i), -i);
    store.writeInt("grandtotal", 9999);
    // Read while the store is open, because SQLite folds the log into the database and deletes it
    // when the last connection closes. The backup still dates from this store's opening, so it
    // lacks these writes.
    walLeftByACrash = test::readBytes(path + "-wal");
  }
  ASSERT_GT(walLeftByACrash.size(), 4096u);
  test::writeBytes(path, std::string(8192, 'z'));
  // Put back after the store has closed, which gives what a crash leaves: a database file with its
  // unmerged log beside it.
  test::writeBytes(path + "-wal", walLeftByACrash);
  log().clear();
  {
    SqliteStore store(path);
    EXPECT_EQ(store.readInt("grandtotal"), 2550) << "the backup, not the backup with the damaged store's log";
    EXPECT_EQ(store.readInt("key_150_padding_padding_padding_padding"), 150);
  }
  EXPECT_EQ(test::rawSql(path, "PRAGMA integrity_check"), "ok");
  auto kept = test::filesStartingWith(dir.path(), "settings.db.damaged-");
  std::sort(kept.begin(), kept.end());
  // The database and its log, in that order: the log's name is the longer one with the same
  // beginning, so it sorts second.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(test::readBytes(kept[1]) == walLeftByACrash) << kept[1];
}

TEST_F(StoreRecoveryTest, ADamagedBackupIsKeptAsideTooAndTheGameStartsFresh) {
  {
    SqliteStore store(path);
    store.writeInt("lev3", 3);
  }
  { SqliteStore cleanOpen(path); }
  test::writeBytes(path, std::string(4096, 'x'));
  test::writeBytes(path + ".backup", std::string(4096, 'y'));
  log().clear();
  SqliteStore store(path);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.readInt("lev3"), 0);
  std::vector<std::string> contents;
  for (const auto& file : test::filesStartingWith(dir.path(), "settings.db.damaged-"))
    if (file.find("-wal") == std::string::npos) contents.push_back(test::readBytes(file));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'x'), std::string(4096, 'y')}));
  auto lines = test::storeLogLines();
  // One line covers both damaged files, and it has to name the backup as well.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + ".backup"), std::string::npos) << lines[0];
}

TEST_F(StoreRecoveryTest, AWriterKilledWhileRefreshingTheBackupLeavesNothingInTheWay) {
  {
    SqliteStore store(path);
    store.writeInt("lev4", 4);
  }
  // Stands for the half-written file of a refresh that was cut off; the next opening must replace
  // the backup in spite of it.
  test::writeBytes(path + ".backup-new", "half a backup");
  { SqliteStore store(path); }
  EXPECT_FALSE(test::fs::exists(path + ".backup-new"));
  EXPECT_EQ(test::rawSql(path + ".backup", "SELECT value FROM settings WHERE key = 'lev4'"), "4");
  EXPECT_TRUE(test::storeLogLines().empty());
}

// Files may grow no further than `bytes` while this lives: what a full disk looks like to SQLite, and it holds for
// root too (a read-only folder does not).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // fails with an error that SQLite can report, so this comes before the limit is set.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
    // without special rights. The limit holds for every file the process writes, not just the
    // store.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the signal handler returns, so no write can meet the limit with
    // the default handler in place.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

class UnwritableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log().clear(); }

  // The store goes on in memory and says so exactly once, naming the file, however many writes follow.
  void expectGoesOnInMemory(SqliteStore& store, const std::string& file) {
    EXPECT_FALSE(store.persistent());
    // Repeated writes show that the warning is not repeated, and the last value, 20, must win in
    // memory.
    for (int i = 1; i <= 20; ++i) store.writeInt("rateus", i);
    EXPECT_EQ(store.readInt("rateus"), 20);
    store.writeInt("lev9", 9);
    EXPECT_EQ(store.readInt("lev9"), 9);
    auto lines = test::storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("cannot be written"), std::string::npos) << lines[0];
    EXPECT_TRUE(test::filesStartingWith(dir.path(), "settings.db.damaged").empty()) << "nothing was damaged";
  }

  TempDir dir;
  std::string path = dir.file("settings.db");
};

TEST_F(UnwritableStoreTest, AFolderThatIsAFileLeavesTheGameInMemory) {
  test::writeBytes(dir.file("notafolder"), "plain file");
  // Opening a path below a plain file fails for any user, root included.
  std::string inside = dir.file("notafolder/settings.db");
  SqliteStore store(inside);
  expectGoesOnInMemory(store, inside);
  EXPECT_EQ(test::readBytes(dir.file("notafolder")), "plain file");
}

TEST_F(UnwritableStoreTest, AStorePathThatIsAFolderIsLeftAlone) {
  test::fs::create_directory(path);
  SqliteStore store(path);
  expectGoesOnInMemory(store, path);
  EXPECT_TRUE(test::fs::is_directory(path));
}

TEST_F(UnwritableStoreTest, ADiskThatFillsUpDuringPlayKeepsTheGameGoingAndTheStoredValues) {
  {
    SqliteStore store(path);
    store.writeInt("grandtotal", 2550);
    store.writeInt("lev5", 5);
    ASSERT_TRUE(store.persistent());
    // The log may not grow past its present size, so the next write, which has to append to it,
    // fails while the writes already in it stay. Declared after the store, the limit is lifted
    // before the store closes.
    FileSizeLimit full(test::fs::file_size(path + "-wal"));
    store.writeInt("grandtotal", 3550);
    EXPECT_EQ(store.readInt("grandtotal"), 3550) << "the game goes on with the new value";
    EXPECT_EQ(store.readInt("lev5"), 5);
    expectGoesOnInMemory(store, path);
  }
  EXPECT_EQ(test::rawSql(path, "PRAGMA integrity_check"), "ok");
  SqliteStore reopened(path);
  EXPECT_TRUE(reopened.persistent());
  EXPECT_EQ(reopened.readInt("grandtotal"), 2550) << "the last write that returned before the disk filled";
  EXPECT_EQ(reopened.readInt("lev5"), 5);
  // Written by expectGoesOnInMemory after the disk was full, so it lived in memory and is gone
  // with that store.
  EXPECT_EQ(reopened.readInt("lev9"), 0);
}

TEST_F(UnwritableStoreTest, AFullDiskAtStartStillLoadsTheStoredProgress) {
  {
    SqliteStore store(path);
    store.writeInt("gun3", 3);
    store.writeInt("grandtotal", 800);
  }
  std::string bytes = test::readBytes(path);
  {
    // With a limit of 0 no write to a regular file succeeds, not even over existing bytes.
    // Declared before the store, it still holds while the store closes.
    FileSizeLimit full(0);
    SqliteStore store(path);
    EXPECT_EQ(store.readInt("gun3"), 3);
    EXPECT_EQ(store.readInt("grandtotal"), 800);
    store.writeInt("grandtotal", 300);
    EXPECT_EQ(store.readInt("grandtotal"), 300);
    EXPECT_FALSE(store.persistent());
    auto lines = test::storeLogLines();
    // The number of lines is left open here; what counts is that there is a warning and that each
    // line names the store.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_NE(line.find(path), std::string::npos) << line;
    store.writeInt("grandtotal", 200);
    EXPECT_TRUE(test::storeLogLines().empty()) << "said once";
  }
  EXPECT_TRUE(test::readBytes(path) == bytes) << "the stored file is untouched";
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.readInt("grandtotal"), 800);
}

TEST_F(UnwritableStoreTest, ANewStoreOnAFullDiskStartsFreshInMemory) {
  // Set before the store exists, so not even the first page of a new database can be written.
  FileSizeLimit full(0);
  SqliteStore store(path);
  expectGoesOnInMemory(store, path);
}

}  // namespace
}  // namespace bs
