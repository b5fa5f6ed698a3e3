#pragma once
// The settings store on disk: one SQLite table in WAL mode with synchronous=FULL, behind a map in memory. Reads
// never touch the disk; a write of the value already held touches nothing; any other write is committed before
// writeInt returns, so a crash or a power cut never loses a write that returned.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bs {

class SqliteStore final : public Store {
 public:
  // Opens the store at `path`, creating its folders; ":memory:" gives a store that ends with the object. Never
  // fails and never wipes progress silently: a damaged store is kept beside it as "<path>.damaged-<time>" and
  // replaced by the backup "<path>.backup" (or a fresh store when there is none); a store that cannot be written
  // leaves the game on the values in memory. Each of these leaves one line in the log naming the file.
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
  Outcome openReadWrite();
  // Checks the whole file and reads every value; `hasTable` is false for a brand-new store.
  Outcome load(bool& hasTable);
  Outcome failure(int rc) const;
  Outcome readFailure(int rc) const;  // while checking, reading or probing an opened file
  void loadReadOnly(const std::string& why);
  std::string setAside(const std::string& file, std::string& error) const;
  bool restoreBackup();
  // Copies the store to "<path>.backup" once it has taken a write (rolled back: nothing reaches the disk).
  Outcome refreshBackup();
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
