// The engine's own costs, each beside a hand-written loop doing the same work without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace {

using namespace bs;

// ---- per-frame dispatch ----------------------------------------------------------------------------------

class Spinner : public Component {
 public:
  float angle = 0;
  // The step is a single float addition, so the time per item is nearly all the cost of reaching
  // the object.
  void update() override { angle += 1.5f; }
};

// The hand loop's objects: a plain base with a virtual step, as game code without an engine would write.
struct HandBehaviour {
  // The vector below deletes HandSpinner objects through pointers to this base, which is undefined
  // behaviour without a virtual destructor.
  virtual ~HandBehaviour() = default;
  virtual void update() = 0;
};
struct HandSpinner : HandBehaviour {
  float angle = 0;
  void update() override { angle += 1.5f; }
};
struct HandIdler : HandBehaviour {
  void update() override {}
};

void BM_DispatchUpdate_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene();
  std::vector<Spinner*> spinners;
  for (int i = 0; i < state.range(0); ++i) spinners.push_back(&scene.create("S").add<Spinner>());
  // Starts run before the timed loop, so the loop measures updates alone.
  scene.runStarts();
  for (auto _ : state) {
    scene.runUpdates();
    // Makes the compiler treat the new angles as read by someone, so it can't drop the writes or
    // merge them across iterations.
    benchmark::ClobberMemory();
  }
  // An item is one object's update: 10 iterations with 1000 objects count as 10,000 items, which
  // makes the rate comparable with the hand loop's.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchUpdate_Engine)->Arg(1000);

void BM_DispatchUpdate_HandLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<HandBehaviour>> spinners;
  for (int i = 0; i < state.range(0); ++i) spinners.push_back(std::make_unique<HandSpinner>());
  HandIdler idler;  // a second kind of behaviour exists, so the calls stay real virtual calls
  benchmark::DoNotOptimize(&idler);
  for (auto _ : state) {
    for (auto& s : spinners) s->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchUpdate_HandLoop)->Arg(1000);

// ---- spawning and destroying -----------------------------------------------------------------------------

class Mover : public Component {
 public:
  Vec3 velocity{0, 0, 1};
  // Turns the default (0, 0, 1) into (0, 0, 2); the hand-written version does the same doubling
  // inline.
  void start() override { velocity = velocity * 2.0f; }
  void update() override { transform().setLocalPosition(transform().localPosition() + velocity); }
  static void describe(TypeBuilder<Mover>& t) { t.field("velocity", &Mover::velocity); }
};
class Damage : public Component {
 public:
  int32_t amount = 20;
  static void describe(TypeBuilder<Damage>& t) { t.field("amount", &Damage::amount); }
};
class Owner : public Component {
 public:
  Ref<GameObject> self;
  static void describe(TypeBuilder<Owner>& t) { t.field("self", &Owner::self); }
};

void BM_SpawnAndDestroy_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene();
  GameObject& tmpl = engine.templates().create("Bullet");
  tmpl.add<Mover>();
  tmpl.add<Damage>();
  // The template refers to itself here, the counterpart of b->self in the hand-written loop.
  tmpl.add<Owner>().self = &tmpl;
  for (auto _ : state) {
    GameObject& copy = scene.instantiate(tmpl, {1, 2, 3}, Quat::identity());
    scene.runStarts();
    scene.destroy(copy);
    // Part of the timed work, so whatever the engine puts off until the end of a frame is paid for
    // in the same iteration.
    scene.endOfFrame(0);
  }
}
BENCHMARK(BM_SpawnAndDestroy_Engine);

struct HandBullet {
  Vec3 position;
  Vec3 velocity{0, 0, 1};
  int32_t amount = 20;
  HandBullet* self = nullptr;
};

void BM_SpawnAndDestroy_HandWritten(benchmark::State& state) {
  for (auto _ : state) {
    // Freed when the iteration's scope ends, so both the allocation and the release are timed.
    auto b = std::make_unique<HandBullet>();
    b->position = {1, 2, 3};
    b->self = b.get();
    b->velocity = b->velocity * 2.0f;
    // Lets the pointer escape; otherwise the compiler could remove the whole object, allocation
    // included.
    benchmark::DoNotOptimize(b.get());
  }
}
BENCHMARK(BM_SpawnAndDestroy_HandWritten);

// ---- pending delayed calls -------------------------------------------------------------------------------

class Later : public Component {
 public:
  void load() {}
  static void describe(TypeBuilder<Later>& t) { t.method("load", &Later::load); }
};

void BM_FrameWithPendingCalls(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene();
  Later& later = scene.create("L").add<Later>();
  // A delay of 1e9 against steps of 1/60 needs about 6e10 frames to run out, so the calls stay
  // waiting throughout the measurement.
  for (int i = 0; i < state.range(0); ++i) later.invoke("load", 1e9f);
  // One frame runs untimed, keeping first-frame work out of the loop.
  engine.frame(1.0f / 60);
  for (auto _ : state) engine.frame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(scene.scheduler().size());
}
// The run with 0 is the bare frame; what the run with 1000 takes beyond it is the price of the
// waiting calls.
BENCHMARK(BM_FrameWithPendingCalls)->Arg(0)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
