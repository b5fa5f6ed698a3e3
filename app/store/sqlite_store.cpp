#include "app/store/sqlite_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "app/files/durable_file.h"
#include "platform/log/log.h"

namespace bs {
namespace fs = std::filesystem;

namespace {

constexpr char kCreateTable[] = "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)";
constexpr char kUpsert[] =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// One statement, finalized however the function that uses it returns.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  int prepared = SQLITE_OK;
  Statement(sqlite3* db, const char* sql) { prepared = sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// Corruption and failed reads mean the file itself is bad. Anything else (a full disk, a read-only file, a lock,
// a missing permission) means it cannot be written just now, and then the file must be left exactly as it is.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    case SQLITE_IOERR:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
    default:
      return false;
  }
}

// The whole text, a zero byte inside it included: keys are compared byte for byte.
std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return "";
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

using files::syncFolderOf;
bool syncFile(const std::string& path) { return files::sync(path); }

// What the game says whenever the store goes on in memory.
constexpr char kNotKept[] = "the game plays on, but progress from now on will not be kept";

// SQLite may not write a file whose header asks for a write format newer than it knows (the 19th byte, above 2):
// that is the file's doing, every other read-only store the disk's or the permissions'.
bool asksForUnknownWriteFormat(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[19] = {};
  return in.read(header, sizeof header) && static_cast<unsigned char>(header[18]) > 2;
}

// SQLite's own words, and for a write the disk refused, what that most likely means for the player.
std::string errorText(sqlite3* db, int rc) {
  std::string said = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if ((rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE)
    return "the disk refused a write: it is full, or a file size limit is reached (" + said + ")";
  return said;
}

bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string folderOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// A settings file is a few pages; anything far larger is not worth holding in memory to keep it as found.
constexpr std::uintmax_t kLargestKeptAsFound = 64u << 20;

// The bytes of `path`, or nothing when it is missing, unreadable or too large.
std::optional<std::string> readAsFound(const std::string& path) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kLargestKeptAsFound) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

// Puts `bytes` back into `path` (synced) when it no longer holds them.
void putBack(const std::string& path, const std::string& bytes) {
  if (readAsFound(path) == bytes) return;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return;
  }
  syncFile(path);
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// `base`, or "<base>-2", "-3"... : the first name free for a file and its log.
std::string uniqueName(const std::string& base) {
  std::string name = base;
  for (int n = 2; fs::exists(name) || fs::exists(name + "-wal"); ++n) name = fmt::format("{}-{}", base, n);
  return name;
}

// A read-only URI that ignores a log left by a writer: used only to salvage values from a store nobody can write.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?immutable=1";
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  if (path_ == ":memory:") {
    if (openReadWrite().status != Status::Ok) close();
    return;
  }
  openFile();
}

SqliteStore::~SqliteStore() { close(); }

int32_t SqliteStore::readInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void SqliteStore::writeInt(const std::string& key, int32_t value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  if (!upsert_) return;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  std::string error = rc == SQLITE_DONE ? "" : errorText(db_, sqlite3_extended_errcode(db_));
  sqlite3_reset(upsert_);
  if (rc != SQLITE_DONE) fallBackToMemory(error);
}

int64_t SqliteStore::rowsWritten() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

void SqliteStore::openFile() {
  std::error_code ec;
  fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return fallBackToMemory(fmt::format("its folder cannot be created: {}", ec.message()));

  mendReadOnlyLogs();
  const bool hadLog = fs::exists(path_ + "-wal", ec), hadIndex = fs::exists(path_ + "-shm", ec);
  std::optional<std::vector<std::string>> backedUp = keysOf(path_ + ".backup");
  // Opening may write to the file before a later step finds it damaged (the switch to write-ahead logging
  // rewrites the header), and a damaged file is kept exactly as it was found.
  std::optional<std::string> found = readAsFound(path_);
  Outcome first = openReadWrite();
  if (first.status == Status::Ok && values_.empty() && backedUp && !backedUp->empty())
    return restoreOverEmpty(backedUp->size());
  if (first.status == Status::Ok) first = refreshBackup(backedUp && lacksAnyOf(*backedUp));
  if (first.status == Status::Ok) return;
  close();
  values_.clear();
  if (first.status == Status::Unwritable) {
    loadReadOnly(first.reason);
    return removeLogsMadeWhileReading(hadLog, hadIndex);
  }
  replaceDamaged(first.reason, found);
}

void SqliteStore::removeLogsMadeWhileReading(bool hadLog, bool hadIndex) const {
  std::error_code ec;
  std::string log = path_ + "-wal";
  if (!hadLog && fs::exists(log, ec) && fs::file_size(log, ec) == 0) fs::remove(log, ec);
  if (!hadIndex && !fs::exists(log, ec)) fs::remove(path_ + "-shm", ec);
}

void SqliteStore::replaceDamaged(const std::string& reason, const std::optional<std::string>& found) {
  std::string error;
  std::string kept = setAside(path_, error);
  if (!kept.empty() && found) putBack(kept, *found);
  if (kept.empty()) {
    log().write(fmt::format("settings store {} is damaged ({}) and could not be set aside ({}); left it untouched, "
                            "{}",
                            path_, reason, error, kNotKept));
    return;
  }
  std::string backup = path_ + ".backup";
  bool restored = restoreBackup();
  std::string done = restored ? fmt::format("restored the backup {}", backup)
                              : std::string("started with fresh progress (there is no backup)");
  Outcome second = openReadWrite();
  if (restored && second.status == Status::Damaged) {
    close();
    values_.clear();
    std::string keptCopy = setAside(path_, error);
    done = fmt::format("its backup {} is damaged too ({}), kept a copy as {}; started with fresh progress", backup,
                       second.reason, keptCopy.empty() ? "(failed: " + error + ")" : keptCopy);
    second = keptCopy.empty() ? Outcome{Status::Unwritable, error} : openReadWrite();
  }
  log().write(fmt::format("settings store {} is damaged ({}); kept it as {} and {}", path_, reason, kept, done));
  if (second.status != Status::Ok) {
    close();
    values_.clear();
    loadReadOnly(second.reason);
  }
}

SqliteStore::Outcome SqliteStore::openReadWrite() {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return {isDamage(rc) ? Status::Damaged : Status::Unwritable, sqlite3_errstr(rc)};
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);
  // Until the file has passed its checks, closing must not checkpoint anything into it: a damaged file is kept
  // exactly as found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db_, "main") == 1) return failure(SQLITE_READONLY);

  bool hasTable = false;
  Outcome loaded = load(hasTable);
  if (loaded.status != Status::Ok) return loaded;

  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
    Statement pragma(db_, sql);
    rc = pragma.prepared == SQLITE_OK ? sqlite3_step(pragma.handle) : pragma.prepared;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(rc);
  }
  if (!hasTable) {
    if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failure(rc);
    // A new file's name must outlive a power cut too, not only the log SQLite syncs on its own.
    if (path_ != ":memory:") syncFolderOf(path_);
  }
  if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK)
    return failure(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Status::Ok, ""};
}

SqliteStore::Outcome SqliteStore::failure(int rc) const {
  // SQLite treats a file as read-only when it may not write it, or when the file's header asks for a write format
  // it does not know; only the first is the disk's doing.
  if ((rc & 0xff) == SQLITE_READONLY) {
    if (asksForUnknownWriteFormat(path_)) return {Status::Damaged, "its header asks for an unknown write format"};
    if (!writable(path_)) return {Status::Unwritable, "the file is read-only"};
    if (!writable(folderOf(path_))) return {Status::Unwritable, "its folder is read-only"};
    for (const char* log : {"-wal", "-shm"})
      if (std::error_code ec; fs::exists(path_ + log, ec) && !writable(path_ + log))
        return {Status::Unwritable, fmt::format("its file {}{} is read-only", path_, log)};
    return {Status::Unwritable, errorText(db_, rc)};
  }
  return {isDamage(rc) ? Status::Damaged : Status::Unwritable, errorText(db_, rc)};
}

SqliteStore::Outcome SqliteStore::readFailure(int rc) const {
  // The file opened, so a plain error in reading it comes from its schema (a collation or a function it names that
  // does not exist, a statement that does not parse): the file is damaged, not the disk.
  if ((rc & 0xff) == SQLITE_ERROR) return {Status::Damaged, sqlite3_errmsg(db_)};
  return failure(rc);
}

SqliteStore::Outcome SqliteStore::load(bool& hasTable) {
  {
    Statement check(db_, "PRAGMA integrity_check");
    if (check.prepared != SQLITE_OK) return readFailure(check.prepared);
    int rc = sqlite3_step(check.handle);
    if (rc != SQLITE_ROW) return readFailure(rc);
    std::string verdict = columnText(check.handle, 0);
    if (verdict != "ok") return {Status::Damaged, "integrity check: " + verdict};
  }
  {
    // The file holds exactly what this store makes: the settings table and the index of its keys. Anything else
    // (a trigger, another index, a constraint) could make a write fail, or do more than store one value.
    Statement schema(db_, "SELECT type, name, sql FROM sqlite_master");
    if (schema.prepared != SQLITE_OK) return readFailure(schema.prepared);
    int rc;
    bool foreign = false;
    std::string found;
    while ((rc = sqlite3_step(schema.handle)) == SQLITE_ROW) {
      std::string type = columnText(schema.handle, 0), name = columnText(schema.handle, 1);
      std::string sql = columnText(schema.handle, 2);
      if (type == "table" && name == "settings" && sql == kCreateTable) {
        hasTable = true;
      } else if (type == "table" && name == "settings") {
        return {Status::Damaged, "a settings table of another shape: " + sql};
      } else if (!(type == "index" && name == "sqlite_autoindex_settings_1" &&
                   sqlite3_column_type(schema.handle, 2) == SQLITE_NULL)) {
        foreign = true;
        if (found.empty()) found = fmt::format("{} \"{}\"", type, name);
      }
    }
    if (rc != SQLITE_DONE) return readFailure(rc);
    if (!hasTable && foreign) return {Status::Damaged, "a database without a settings table (it holds a " + found + ")"};
    if (foreign) return {Status::Damaged, "a settings table beside a " + found + " that this store does not make"};
    if (!hasTable) return {Status::Ok, ""};
  }
  Statement rows(db_, "SELECT key, value FROM settings");
  if (rows.prepared != SQLITE_OK) return readFailure(rows.prepared);
  int rc;
  while ((rc = sqlite3_step(rows.handle)) == SQLITE_ROW) {
    // Types first: reading a value as text converts it.
    if (sqlite3_column_type(rows.handle, 0) != SQLITE_TEXT) return {Status::Damaged, "a key that is not text"};
    bool integer = sqlite3_column_type(rows.handle, 1) == SQLITE_INTEGER;
    std::string key = columnText(rows.handle, 0);
    if (!integer)
      return {Status::Damaged, fmt::format("\"{}\" holds a value that is not an integer", key)};
    sqlite3_int64 value = sqlite3_column_int64(rows.handle, 1);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return {Status::Damaged, fmt::format("\"{}\" holds {}, beyond 32 bits", key, value)};
    values_[key] = static_cast<int32_t>(value);
  }
  if (rc != SQLITE_DONE) return readFailure(rc);
  return {Status::Ok, ""};
}

void SqliteStore::loadReadOnly(const std::string& why) {
  std::string found;
  for (bool immutable : {false, true}) {
    std::string name = immutable ? immutableUri(path_) : path_;
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool hasTable = false;
    Outcome loaded = rc == SQLITE_OK ? load(hasTable) : Outcome{Status::Unwritable, sqlite3_errstr(rc)};
    close();
    if (loaded.status == Status::Ok) {
      found = fmt::format("; loaded the {} keys it holds", values_.size());
      break;
    }
    values_.clear();
    if (loaded.status == Status::Damaged) {
      found = fmt::format("; it also looks damaged ({}) and is left as it is", loaded.reason);
      break;
    }
  }
  log().write(fmt::format("settings store {} cannot be written ({}){}; {}", path_, why, found, kNotKept));
}

void SqliteStore::fallBackToMemory(const std::string& why) {
  close();
  log().write(fmt::format("settings store {} cannot be written ({}); {}", path_, why, kNotKept));
}

std::string SqliteStore::setAside(const std::string& file, std::string& error) const {
  std::string kept = uniqueName(file + ".damaged-" + utcStamp());
  std::error_code ec;
  fs::rename(file, kept, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  // The write-ahead log belongs to the damaged file: it goes with it, or SQLite would replay it onto the next one.
  if (fs::exists(file + "-wal")) {
    fs::rename(file + "-wal", kept + "-wal", ec);
    if (ec) fs::remove(file + "-wal", ec);
  }
  fs::remove(file + "-shm", ec);
  syncFolderOf(file);
  return kept;
}

void SqliteStore::mendReadOnlyLogs() {
  if (!writable(path_)) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string file = path_ + suffix;
    std::error_code ec;
    if (!fs::exists(file, ec) || writable(file)) continue;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    // Not the player's to change: the index is rebuilt from the log, and an empty log holds nothing.
    if (!writable(file) && (suffix == std::string("-shm") || fs::file_size(file, ec) == 0)) fs::remove(file, ec);
  }
}

std::optional<std::vector<std::string>> SqliteStore::keysOf(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  sqlite3* db = nullptr;
  std::optional<std::vector<std::string>> keys;
  if (sqlite3_open_v2(immutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    Statement check(db, "PRAGMA integrity_check");
    bool whole = check.prepared == SQLITE_OK && sqlite3_step(check.handle) == SQLITE_ROW &&
                 columnText(check.handle, 0) == "ok";
    Statement rows(db, "SELECT key FROM settings");
    int rc = whole ? rows.prepared : SQLITE_CORRUPT;
    if (rc == SQLITE_OK) {
      keys.emplace();
      while ((rc = sqlite3_step(rows.handle)) == SQLITE_ROW) keys->push_back(columnText(rows.handle, 0));
      if (rc != SQLITE_DONE) keys.reset();
    }
  }
  sqlite3_close(db);
  return keys;
}

bool SqliteStore::lacksAnyOf(const std::vector<std::string>& keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](const std::string& key) { return !values_.contains(key); });
}

void SqliteStore::restoreOverEmpty(std::size_t backedUpKeys) {
  close();
  // The empty store's own log must not be replayed onto the backup put in its place.
  std::error_code ec;
  fs::remove(path_ + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
  std::string backup = path_ + ".backup";
  bool restored = restoreBackup();
  Outcome reopened = openReadWrite();
  log().write(fmt::format("settings store {} holds no progress (emptied, deleted or replaced); {}", path_,
                          restored ? fmt::format("restored the backup {} ({} keys)", backup, backedUpKeys)
                                   : fmt::format("could not restore the backup {}, which is kept as it is", backup)));
  if (reopened.status == Status::Ok) return;
  close();
  values_.clear();
  loadReadOnly(reopened.reason);
}

bool SqliteStore::restoreBackup() {
  std::string backup = path_ + ".backup";
  std::string copy = path_ + ".restoring";
  std::error_code ec;
  if (!fs::exists(backup, ec)) return false;
  // A copy synced in full, then renamed: a crash meanwhile leaves either no store or the whole backup.
  bool copied = fs::copy_file(backup, copy, fs::copy_options::overwrite_existing, ec) && syncFile(copy);
  if (copied) fs::rename(copy, path_, ec);
  if (!copied || ec) {
    fs::remove(copy, ec);
    return false;
  }
  syncFolderOf(path_);
  return true;
}

SqliteStore::Outcome SqliteStore::refreshBackup(bool keepTheOld) {
  std::string backup = path_ + ".backup";
  std::string fresh = path_ + ".backup-new";
  std::error_code ec;
  fs::remove(fresh, ec);  // left by a run that died while writing it
  Statement vacuum(db_, "VACUUM INTO ?1");
  int rc = vacuum.prepared;
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(vacuum.handle, 1, fresh.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(vacuum.handle);
  }
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  // The copy has made SQLite read the schema again, which is when it notices some damage to the header; a store
  // that then refuses a write must not replace a good backup.
  Outcome probe = probeWrite();
  if (probe.status != Status::Ok) {
    fs::remove(fresh, ec);
    return probe;
  }
  if (error.empty() && !syncFile(fresh)) error = "cannot sync it";
  if (error.empty() && keepTheOld) {
    std::string kept = uniqueName(backup + "-" + utcStamp());
    fs::rename(backup, kept, ec);
    if (ec) error = fmt::format("cannot keep the old one as {}: {}", kept, ec.message());
    else
      log().write(fmt::format("settings store {} lacks keys its backup holds; kept that backup as {}", path_, kept));
  }
  if (error.empty()) fs::rename(fresh, backup, ec);
  if (ec) error = ec.message();
  if (error.empty()) {
    syncFolderOf(backup);
    return {Status::Ok, ""};
  }
  fs::remove(fresh, ec);
  log().write(fmt::format("settings store {}: could not refresh the backup {} ({})", path_, backup, error));
  return {Status::Ok, ""};
}

SqliteStore::Outcome SqliteStore::probeWrite() {
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return readFailure(rc);
  sqlite3_bind_text(upsert_, 1, "", 0, SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, 0);
  rc = sqlite3_step(upsert_);
  Outcome outcome = rc == SQLITE_DONE ? Outcome{Status::Ok, ""} : readFailure(rc);
  sqlite3_reset(upsert_);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return outcome;
}

void SqliteStore::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

std::string defaultStorePath() {
  fs::path base;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && dataHome[0] == '/') {  // a relative XDG_DATA_HOME is invalid and ignored
    base = dataHome;
  } else {
    if (!home || !*home) {
      const passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : ".";
    }
    base = fs::path(home) / ".local" / "share";
  }
  return (base / "beamstrike" / "settings.db").string();
}

std::unique_ptr<Store> openStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path.empty() ? defaultStorePath() : path);
}

}  // namespace bs
