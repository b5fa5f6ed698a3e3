// What drawing clips as motions costs the renderer per frame, on the CPU: the model matrices of a mission's shapes
// (3000 map blocks, 60 soldiers of two shapes each, a five-part gun) found through the frame's motions, when
// nothing moves and when every soldier is falling and the gun sways. Beside them, the hand-written baseline: the
// same matrices built straight from the transforms, as the renderer did before it drew motions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/render/motion.h"
#include "platform/anim/animation.h"
#include "platform/engine.h"
#include "platform/render/primitive_renderer.h"

namespace {

using namespace bs;

constexpr int kBlocks = 3000, kSoldiers = 60;

struct Mission {
  Engine engine;
  std::vector<const PrimitiveRenderer*> shapes;
  std::vector<Animation*> soldiers;
  Animation* gun = nullptr;

  Mission() {
    Scene& scene = engine.newScene("Mission");
    GameObject& map = scene.create("Map");
    for (int i = 0; i < kBlocks; ++i) {
      GameObject& block = scene.create("Block" + std::to_string(i), &map);
      block.transform().setLocalPosition({static_cast<float>(i % 60), 0.5f, static_cast<float>(i / 60)});
      shapes.push_back(&block.add<PrimitiveRenderer>());
    }
    for (int i = 0; i < kSoldiers; ++i) {
      GameObject& soldier = scene.create("Soldier" + std::to_string(i));
      soldier.transform().setPosition({static_cast<float>(i % 20) * 2.4f, 0, static_cast<float>(i / 20) * 10.0f});
      soldier.transform().setRotation(Quat::axisAngle(Vec3::up(), 180));
      soldiers.push_back(&soldier.add<Animation>());
      for (const char* part : {"Model", "Gun"}) {
        GameObject& o = scene.create(part, &soldier);
        o.transform().setLocalPosition({0, 1, 0});
        shapes.push_back(&o.add<PrimitiveRenderer>());
      }
    }
    GameObject& weapon = scene.create("Weapon");
    GameObject& model = scene.create("Model", &weapon);
    gun = &model.add<Animation>();
    for (int i = 0; i < 5; ++i) {
      GameObject& part = scene.create("Part" + std::to_string(i), &model);
      part.transform().setLocalPosition({0, 0.02f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
      shapes.push_back(&part.add<PrimitiveRenderer>());
    }
  }
  void moveEverything() {
    for (Animation* a : soldiers) a->play("Dead_2");
    gun->play("SMG_idle");
    engine.frame(0.5f);  // mid-fall
  }
};

render::Mat4 placed(const PrimitiveRenderer& p) {
  const Transform& t = p.transform();
  return render::trs(t.position(), t.rotation(), scale(t.lossyScale(), p.size));
}

void BM_ShapeMatrices_Baseline(benchmark::State& state) {
  Mission m;
  for (auto _ : state) {
    float sum = 0;
    for (const PrimitiveRenderer* p : m.shapes) sum += placed(*p).m[12];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.shapes.size()));
}
BENCHMARK(BM_ShapeMatrices_Baseline)->Unit(benchmark::kMicrosecond);

void drawWithMotions(benchmark::State& state, Mission& m) {
  render::FrameMotions motions;
  Scene& scene = *m.engine.scene();
  for (auto _ : state) {
    motions.begin(scene);
    float sum = 0;
    for (const PrimitiveRenderer* p : m.shapes) sum += motions.apply(p->gameObject(), placed(*p)).m[12];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.shapes.size()));
}

void BM_ShapeMatrices_MotionsNothingMoves(benchmark::State& state) {
  Mission m;
  drawWithMotions(state, m);
}
BENCHMARK(BM_ShapeMatrices_MotionsNothingMoves)->Unit(benchmark::kMicrosecond);

void BM_ShapeMatrices_MotionsSoldiersFallingGunSways(benchmark::State& state) {
  Mission m;
  m.moveEverything();
  drawWithMotions(state, m);
}
BENCHMARK(BM_ShapeMatrices_MotionsSoldiersFallingGunSways)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
