// What making the game's sounds costs: each is made the first time it plays (the menu's music as the menu opens, a
// place's bed in the first frame of its mission), on the frame's own time. `bench_sound --levels DIR` instead writes
// every sound to DIR as a WAV, at the volume the content plays it, and prints its levels as a table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/audio/sound_measure.h"
#include "app/audio/synth.h"

namespace {

void BM_MakeSound(benchmark::State& state, std::string_view clip) {
  for (auto _ : state) {
    std::vector<float> made = bs::audio::synthesise(clip);
    benchmark::DoNotOptimize(made.data());
  }
  state.counters["seconds_of_sound"] =
      static_cast<double>(bs::audio::synthesise(clip).size()) / bs::audio::kSampleRate;
}

int writeLevels(const std::string& dir) {
  using namespace bs::audio;
  std::filesystem::create_directories(dir);
  const std::map<std::string, float> volumes = contentVolumes(BS_CONTENT_DIR);
  std::printf("%-14s %7s %7s %9s %9s %9s %9s\n", "sound", "volume", "seconds", "RMS dBFS", "peak dBFS",
              "1s min", "1s max");
  for (std::string_view name : soundNames()) {
    const std::vector<float>& s = *synthesisedSound(name);
    auto it = volumes.find(std::string(name));
    float volume = it == volumes.end() ? 1.0f : it->second;
    Level level = levelOf(s, volume);
    WindowedLevel windows = windowedLevel(s, volume, 1.0f);
    std::printf("%-14s %7.2f %7.2f %9.1f %9.1f %9.1f %9.1f\n", std::string(name).c_str(), volume,
                static_cast<double>(s.size()) / kSampleRate, level.rmsDb, level.peakDb, windows.quietestDb,
                windows.loudestDb);
    if (!writeWav(dir + "/" + std::string(name) + ".wav", s, volume)) {
      std::fprintf(stderr, "bench_sound: cannot write %s\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--levels") == 0) return writeLevels(argv[2]);
  for (std::string_view name : bs::audio::soundNames())
    benchmark::RegisterBenchmark(("make/" + std::string(name)).c_str(), BM_MakeSound, name)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
