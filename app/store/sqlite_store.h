#pragma once
// The settings store on disk: one SQLite table in WAL mode with synchronous=FULL, behind a map in memory. Reads
// never touch the disk; a write of the value already held touches nothing; any other write is committed before
// writeInt returns, so a crash or a power cut never loses a write that returned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bs {

class SqliteStore final : public Store {
 public:
  // Opens the store at `path`, creating its folders; ":memory:" gives a store that ends with the object. Never
  // fails and never wipes progress silently: a damaged store is kept beside it as "<path>.damaged-<time>" and
  // replaced by the backup "<path>.backup" (or a fresh store when there is none); an empty or missing store beside
  // a backup with progress is replaced by the backup; a store that cannot be written (a read-only file or folder, a
  // full disk) is read, and leaves the game on the values in memory. Each of these leaves one line in the log
  // naming the file.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t readInt(const std::string& key) const override;
  void writeInt(const std::string& key, int32_t value) override;

  const std::string& path() const { return path_; }
  // False once the store lives in memory only: writes from then on end with the process.
  bool persistent() const { return upsert_ != nullptr; }
  // Rows SQLite has written through this store since it opened: lets tests see that an unchanged write reached
  // no statement at all (SQLite itself skips the page of a row rewritten with the same bytes).
  int64_t rowsWritten() const;

 private:
  enum class Status { Ok, Damaged, Unwritable };
  struct Outcome {
    Status status;
    std::string reason;
  };

  void openFile();
  // Keeps a damaged store aside, exactly as `found`, and puts the backup (or a fresh store) in its place.
  void replaceDamaged(const std::string& reason, const std::optional<std::string>& found);
  // Reading a store that cannot be written makes SQLite create its log and index, as read-only as the store: they
  // hold nothing, and left there they would keep the next run from writing.
  void removeLogsMadeWhileReading(bool hadLog, bool hadIndex) const;
  Outcome openReadWrite();
  // Checks the whole file and reads every value; `hasTable` is false for a brand-new store.
  Outcome load(bool& hasTable);
  Outcome failure(int rc) const;
  Outcome readFailure(int rc) const;  // while checking, reading or probing an opened file
  void loadReadOnly(const std::string& why);
  std::string setAside(const std::string& file, std::string& error) const;
  bool restoreBackup();
  // A store holding no key beside a backup that holds some (the file emptied, deleted or replaced) is the backup's
  // progress lost: the backup is put in its place, never the empty store in the backup's.
  void restoreOverEmpty(std::size_t backedUpKeys);
  // The keys of a store file, read without writing anything; none when it does not read.
  static std::optional<std::vector<std::string>> keysOf(const std::string& file);
  bool lacksAnyOf(const std::vector<std::string>& keys) const;
  // A run on a read-only store by an older build of the game left its log and index read-only beside it, which
  // would keep every later run from writing: once the store is writable again, so are they (or they go when they
  // hold nothing).
  void mendReadOnlyLogs();
  // Copies the store to "<path>.backup" once it has taken a write (rolled back: nothing reaches the disk). A backup
  // holding keys the store lacks is kept under a name of its own first (`keepTheOld`): keys are never deleted, so
  // it holds progress the store has lost.
  Outcome refreshBackup(bool keepTheOld);
  Outcome probeWrite();
  void fallBackToMemory(const std::string& why);
  void close();

  std::string path_;
  std::unordered_map<std::string, int32_t> values_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

// Where the game keeps its store: "$XDG_DATA_HOME/beamstrike/settings.db", or under "~/.local/share".
std::string defaultStorePath();
// The store for the program: at `path` (the command line's --store), or at defaultStorePath() when it is empty.
std::unique_ptr<Store> openStore(const std::string& path);

}  // namespace bs
