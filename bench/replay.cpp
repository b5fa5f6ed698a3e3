// What replays cost. Goals: under 2 KB of file a minute of play, and under 1 µs of recording a frame.
//
// Size: the bot's whole game recorded (thirty runs, its aim turning the view in a third of the frames), and a touch
// player's minute made up of what fingers do (a joystick held and moved now and then, a look drag of a third of a
// second every two seconds, two fire taps a second; the frame time steady, or as a browser's or a desktop's clock
// measures it), each value taken through the seam's rounding as the engine takes it.
// Baseline: the same frames stored whole, every field of every frame, unpacked.
//
// Cost: the recorder's three looks at a frame of a running mission (its time, its input after the input step, its
// end, with a checksum every second), with the view turning every frame as the bot turns it. Baseline: copying the
// same input into an array, the least a recording can do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_files.h"
#include "bench/shipped_game.h"
#include "flow/progress_keys.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"

namespace {

using namespace bs;

constexpr float kDt = 1.0f / 60.0f;
constexpr double kWholeFrameBytes = sizeof(float) * 9 + 2;  // every field, a press count and a checksum flag

using Game = bench::ShippedGame;

void report(benchmark::State& state, double bytes, double frames, double seconds) {
  state.counters["bytes_per_minute"] = bytes / (seconds / 60);
  state.counters["whole_frames_bytes_per_minute"] = kWholeFrameBytes * frames / (seconds / 60);
  state.counters["minutes"] = seconds / 60;
}

void BM_ReplaySize_BotWholeGame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.engine.loadNow("Splash");
    double bytes = 0, frames = 0, seconds = 0;
    replay::Recorder recorder(game.engine, "local", [&](const replay::Replay&, const std::string& file) {
      bytes += static_cast<double>(file.size());
    });
    autoplay::Autoplay::Options options;
    options.print = [](std::string_view) {};
    autoplay::Autoplay bot(game.engine, options);
    bot.start();
    while (!bot.finished()) {
      game.engine.frame(kDt);
      if (recorder.recording()) {
        seconds += kDt;
        frames += 1;
      }
    }
    report(state, bytes, frames, seconds);
  }
}
BENCHMARK(BM_ReplaySize_BotWholeGame)->Unit(benchmark::kMillisecond)->Iterations(1);

// One minute of a touch player, frame by frame, through the input router's arithmetic on a phone held sideways
// (390 CSS pixels high at a pixel ratio of 3, fingers landing on whole device pixels): a drag turns the view by its
// pixels times 150 degrees over the screen's height, and the joystick's knob is its offset over a radius of 0.09 of
// that height. `clockStep` is the grain of the clock the frame time is measured on: 0 for a steady frame time, 100 µs
// for a browser's (which coarsens its clock), 1 µs for a desktop's; it varies by up to 0.3 ms from frame to frame.
// The frame time, walk, look and pointer then go through the engine's rounding to whole units.
std::vector<replay::Frame> touchMinute(int clockStep) {
  constexpr float kHeight = 390 * 3;
  constexpr float kDegreesPerPixel = 150 / kHeight;
  const float radius = 0.09f * kHeight;
  std::vector<replay::Frame> frames;
  Random r(7);
  seam::FrameTime frameTime;
  Vec2 stick{0, 1};
  for (int i = 0; i < 3600; ++i) {
    replay::Frame f;
    int jitter = clockStep > 0 ? r.rangeInt(-300 / clockStep, 300 / clockStep + 1) * clockStep : 0;
    f.micros = frameTime.next(kDt + static_cast<float>(jitter) * 1e-6f);
    if (i % 45 == 0)  // the thumb moves now and then
      stick = {static_cast<float>(r.rangeInt(-100, 101)) / radius, static_cast<float>(r.rangeInt(30, 101)) / radius};
    f.move = seam::toUnits(stick, seam::kWalkPerDeflection);
    if (i % 120 < 20)  // a drag of a third of a second
      f.look = seam::toUnits(Vec2{static_cast<float>(r.rangeInt(-20, 21)) * kDegreesPerPixel,
                                  static_cast<float>(r.rangeInt(-6, 7)) * kDegreesPerPixel},
                             seam::kLookPerDegree);
    f.pointer = seam::toUnits(Vec2{0.8f, 0.2f}, seam::kPointerPerPicture);
    f.aspect = 844.0f / 390;
    if (i % 30 == 0) f.actions.push_back({412, 1, "", 0});  // a tap on fire
    if (i % replay::kChecksumEvery == replay::kChecksumEvery - 1) f.checksum = static_cast<uint16_t>(r.rangeInt(0, UINT16_MAX));
    frames.push_back(f);
  }
  return frames;
}

void BM_ReplaySize_TouchPlayerMinute(benchmark::State& state) {
  replay::Replay replay;
  replay.version = "0.1.0";
  replay.mission = 7;
  replay.start.scene = "GamePlay";
  replay.frames = touchMinute(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string bytes = replay::encode(replay);
    benchmark::DoNotOptimize(bytes.data());
    report(state, static_cast<double>(bytes.size()), static_cast<double>(replay.frames.size()), replay.seconds());
  }
}
// The clock's grain in µs: 0 a steady frame time, 100 a browser's clock, 1 a desktop's.
BENCHMARK(BM_ReplaySize_TouchPlayerMinute)->Arg(0)->Arg(100)->Arg(1)->Unit(benchmark::kMicrosecond);

// A mission running with its recorder; the frames themselves do not run, only the recorder's part of them.
struct Mission : Game {
  Mission() { store.writeInt(keys::kLevelNumber, 6); }  // mission 7
};

void BM_ReplayRecord_Frame(benchmark::State& state) {
  Mission game;
  replay::Recorder recorder(game.engine, "local", {});
  game.engine.loadNow("GamePlay");  // the run begins as the scene is about to awake
  game.engine.frame(kDt);
  float turn = 1;
  for (auto _ : state) {
    recorder.frameStarting(16667);
    input().look = {turn = -turn, 0.5f};
    recorder.inputTaken();
    recorder.frameEnded();
  }
  state.counters["recording"] = recorder.recording();
}
BENCHMARK(BM_ReplayRecord_Frame)->Iterations(2'000'000);

void BM_ReplayRecord_CopyBaseline(benchmark::State& state) {
  std::vector<replay::Frame> frames(2'000'000);
  std::size_t i = 0;
  float turn = 1;
  for (auto _ : state) {
    input().look = {turn = -turn, 0.5f};
    replay::Frame& f = frames[i++ % frames.size()];
    f.micros = 16667;
    f.move = seam::toUnits(input().move, seam::kWalkPerDeflection);
    f.look = seam::toUnits(input().look, seam::kLookPerDegree);
    f.jump = input().jump;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReplayRecord_CopyBaseline)->Iterations(2'000'000);

}  // namespace

// Reading a replay made to lie with a checksum that matches (fuzz/regressions/replay/): a text longer than the rest,
// 1 GiB said to come of 49 packed bytes, four million frames said to be in 86 bytes. Each is refused on what it
// says, in about the time a few bytes take; before, the second took 1 GiB and seconds, the third 4 million frames.
void BM_ReplayRead_Crafted(benchmark::State& state) {
  const char* const kFiles[] = {"a-text-longer-than-the-rest", "a-gigabyte-from-a-few-bytes",
                                "millions-of-frames-from-a-few-bytes"};
  const char* name = kFiles[state.range(0)];
  std::string bytes = replay::readBytes(std::string(BS_CONTENT_DIR "/../fuzz/regressions/replay/") + name);
  state.SetLabel(name);
  for (auto _ : state) {
    try {
      replay::Replay r = replay::decode(bytes, name);
      benchmark::DoNotOptimize(r.frames.data());
      state.SkipWithError("a crafted replay was read");
    } catch (const replay::ReplayError& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
}
BENCHMARK(BM_ReplayRead_Crafted)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
