// The autoplay bot through the whole game, headless at 60 frames a second of game time: from the splash through
// the garage and the level selection into all thirty missions and out through the completion screens, on a fresh
// store. Goal: all thirty in at most 30 s of wall time on one core.
//
// Baseline in the same binary: the same number of frames of an empty scene, the floor of the frame loop under the
// game's scenes.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/autoplay/autoplay.h"
#include "bench/shipped_game.h"
#include "app/type_list.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"

namespace {

using namespace bs;

constexpr float kDt = 1.0f / 60.0f;

struct Game : bench::ShippedGame {
  Game() { engine.loadNow("Splash"); }
};

int64_t gFrames = 0;  // the frames the whole game took, for the baseline

void BM_AutoplayAllThirtyMissions(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Game game;
    autoplay::Autoplay::Options options;
    options.print = [](std::string_view) {};
    autoplay::Autoplay bot(game.engine, options);
    state.ResumeTiming();
    bot.start();
    int64_t frames = 0;
    while (!bot.finished()) {
      game.engine.frame(kDt);
      ++frames;
    }
    state.PauseTiming();
    gFrames = frames;
    state.counters["won"] = static_cast<double>(std::count_if(bot.results().begin(), bot.results().end(),
                                                              [](const autoplay::MissionResult& r) { return r.won; }));
    state.counters["game_s"] = static_cast<double>(frames) * kDt;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoplayAllThirtyMissions)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BaselineEmptySceneFrames(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Game game;
    game.engine.newScene("Empty");
    int64_t frames = gFrames > 0 ? gFrames : 36000;
    state.ResumeTiming();
    for (int64_t i = 0; i < frames; ++i) game.engine.frame(kDt);
    state.counters["frames"] = static_cast<double>(frames);
  }
}
BENCHMARK(BM_BaselineEmptySceneFrames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
