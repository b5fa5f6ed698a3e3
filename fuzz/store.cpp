// The settings store opened on arbitrary bytes written as its file, in a private folder that can always be
// written. Whatever the file holds, the store opens on a file it can write: the file as found, or, when that is
// damaged, a fresh one with the damaged file kept aside and a line in the log. The file it keeps passes SQLite's
// integrity check and holds exactly what the store reads, and a write survives a reopen without a complaint.
//   build/fuzz/fuzz_store fuzz/corpus/store
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/desktop/sqlite_store.h"
#include "fuzz/scratch_folder.h"
#include "platform/log/log.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void bug(const std::string& what) {
  std::fprintf(stderr, "store: %s\n", what.c_str());
  std::abort();
}

void require(bool holds, const std::string& what) {
  if (!holds) bug(what);
}

// One folder for the whole run, emptied before each input; in memory where the machine has it, as fsync there
// costs nothing and the fuzzer runs many times faster.
const std::string& folder() { return bs::fuzz::scratchFolder("store"); }

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The damaged file the store set aside (without its write-ahead log), or "".
std::string damagedCopy() {
  for (const auto& entry : fs::directory_iterator(folder())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      return entry.path().string();
  }
  return "";
}

// What the file itself holds, read past the store: its integrity verdict and every row of the settings table.
struct OnDisk {
  std::string integrity;
  std::map<std::string, int64_t> values;
};

OnDisk readFile(const std::string& path) {
  OnDisk out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    out.integrity = "cannot open";
    return out;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
      sqlite3_column_text(s, 0))
    out.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(s, 0);
      std::string text(key ? reinterpret_cast<const char*>(key) : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
      out.values[text] = sqlite3_column_int64(s, 1);
    }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// The keys the game reads, beside whatever the file holds.
const char* const kGameKeys[] = {"Levelnumber", "gunnumber", "btn",  "lev2",   "lev30",  "totalscore",
                                 "grandtotal",  "gun1",      "gun4", "rateus", "cont",   ""};

void expectReadsMatch(const bs::Store& store, const OnDisk& disk, const char* when) {
  for (const auto& [key, value] : disk.values)
    require(store.readInt(key) == value, std::string(when) + ": the store reads \"" + key + "\" unlike its file");
  for (const char* key : kGameKeys) {
    auto it = disk.values.find(key);
    require(store.readInt(key) == (it == disk.values.end() ? 0 : it->second),
            std::string(when) + ": a key the file lacks reads non-zero: " + key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder() + "/settings.db";
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary) << bytes;
  bs::log().clear();

  std::unique_ptr<bs::Store> store = bs::openStore(path);
  auto& sqlite = static_cast<bs::SqliteStore&>(*store);
  const std::string key = "fuzz.written";
  const int32_t next = store->readInt(key) == 7 ? 8 : 7;

  if (!sqlite.persistent())
    bug("a store in a folder that can be written went to memory: " +
        (bs::log().lines().empty() ? std::string("(no line in the log)") : bs::log().lines().back()));
  if (!bs::log().lines().empty()) {
    require(bs::log().lines().size() == 1, "more than one line in the log on opening");
    require(bs::log().lines()[0].find(path) != std::string::npos, "a store log line that names no file");
    std::string kept = damagedCopy();
    require(!kept.empty(), "a complaint on opening, but no damaged file kept aside");
    require(readBytes(kept) == bytes, "the damaged file was not kept exactly as it was found");
  }

  OnDisk disk = readFile(path);
  require(disk.integrity == "ok", "the store kept a file that fails the integrity check: " + disk.integrity);
  expectReadsMatch(*store, disk, "on opening");

  store->writeInt(key, next);
  require(store->readInt(key) == next, "a write does not read back");
  if (!sqlite.persistent()) bug("a write failed: " + bs::log().lines().back());
  store.reset();

  bs::log().clear();
  store = bs::openStore(path);
  require(static_cast<bs::SqliteStore&>(*store).persistent(), "a store that took a write does not reopen");
  if (!bs::log().lines().empty()) bug("a store that took a write reopens with a complaint: " + bs::log().lines()[0]);
  require(store->readInt(key) == next, "a write that returned is lost on reopening");
  disk.values[key] = next;
  expectReadsMatch(*store, disk, "on reopening");
  return 0;
}
