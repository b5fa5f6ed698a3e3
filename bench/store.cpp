// What a settings-store access costs the frame. The store keeps a map in front of SQLite, so a read or a write of
// the value already held should cost about what the bare map costs (the baselines), while a changed write pays
// one durable commit, about the cost of one synced append to a file (the fsync baseline).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/desktop/sqlite_store.h"
#include "flow/progress_keys.h"
#include "platform/store/memory_store.h"

namespace {

// A private folder in /tmp, on the disk the machine really has.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = "/tmp/bs_bench_store_XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void SqliteStoreRead(benchmark::State& state) {
  BenchDir dir;
  bs::SqliteStore store(dir.file("settings.db"));
  store.writeInt(bs::keys::kGrandTotal, 2550);
  for (auto _ : state) benchmark::DoNotOptimize(store.readInt(bs::keys::kGrandTotal));
}
BENCHMARK(SqliteStoreRead);

void MemoryStoreReadBaseline(benchmark::State& state) {
  bs::MemoryStore store;
  store.writeInt(bs::keys::kGrandTotal, 2550);
  for (auto _ : state) benchmark::DoNotOptimize(store.readInt(bs::keys::kGrandTotal));
}
BENCHMARK(MemoryStoreReadBaseline);

// The completion screen's case: the same "grandtotal" written every frame.
void SqliteStoreUnchangedWrite(benchmark::State& state) {
  BenchDir dir;
  bs::SqliteStore store(dir.file("settings.db"));
  store.writeInt(bs::keys::kGrandTotal, 2550);
  for (auto _ : state) store.writeInt(bs::keys::kGrandTotal, 2550);
  benchmark::DoNotOptimize(store.readInt(bs::keys::kGrandTotal));
}
BENCHMARK(SqliteStoreUnchangedWrite);

void MemoryStoreWriteBaseline(benchmark::State& state) {
  bs::MemoryStore store;
  for (auto _ : state) {
    store.writeInt(bs::keys::kGrandTotal, 2550);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MemoryStoreWriteBaseline);

void SqliteStoreChangedWrite(benchmark::State& state) {
  BenchDir dir;
  bs::SqliteStore store(dir.file("settings.db"));
  int32_t value = 0;
  for (auto _ : state) store.writeInt(bs::keys::kGrandTotal, ++value);
  state.SetLabel(store.persistent() ? "committed to disk" : "NOT PERSISTENT");
}
BENCHMARK(SqliteStoreChangedWrite)->UseRealTime();

// The floor under any durable write: append a few bytes to a file and wait for the disk.
void SyncedAppendBaseline(benchmark::State& state) {
  BenchDir dir;
  int fd = ::open(dir.file("log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(::write(fd, &value, sizeof value));
    benchmark::DoNotOptimize(::fdatasync(fd));
  }
  ::close(fd);
}
BENCHMARK(SyncedAppendBaseline)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
