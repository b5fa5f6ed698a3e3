// Frames per second of the renderer at 1280×720 into an offscreen RGBA8 framebuffer (Mesa's software renderer
// here), every frame drawn whole and finished: the heaviest moment of a mission (the shipped gameplay scene, eight
// soldiers firing into the ultra beam's stream and its continuous beam), a synthetic heavy battle (a few hundred
// shapes, 50 beams and streaks, particle emitters, lights and a HUD), and the floor of any frame (clearing the
// picture and drawing a HUD only). items_per_second is frames per second; the goal is 60 on two cores for the
// mission and the battle. Run with --benchmark_repetitions to read the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/moments/heaviest_moment.h"
#include "app/moments/played_moment.h"

#include "app/render/framebuffer.h"
#include "app/render/gl_renderer.h"
#include "app/render/screenshot.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_renderer.h"
#include "platform/ui/ui.h"

namespace {

using namespace bs;

constexpr int kWidth = 1280, kHeight = 720;

void addHud(Scene& scene) {
  GameObject& canvas = scene.create("Canvas");
  canvas.add<Canvas>();
  for (int i = 0; i < 10; ++i) {
    GameObject& label = scene.create("Label" + std::to_string(i), &canvas);
    auto& rt = label.add<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.1f + 0.08f * static_cast<float>(i), 0.92f - 0.05f * static_cast<float>(i % 2)};
    rt.sizeDelta = {100, 40};
    auto& text = label.add<Text>();
    text.text = "Kills: " + std::to_string(i);
    text.fontSize = 24;
    GameObject& button = scene.create("Button" + std::to_string(i), &canvas);
    auto& brt = button.add<RectTransform>();
    brt.anchorMin = brt.anchorMax = {0.1f + 0.08f * static_cast<float>(i), 0.1f};
    brt.sizeDelta = {90, 90};
    button.add<Image>().color = {0.2f, 0.3f, 0.8f, 0.7f};
    button.add<Button>();
  }
}

void addCamera(Scene& scene) {
  GameObject& eye = scene.create("Main Camera");
  eye.transform().setPosition({0, 3, -14});
  eye.transform().setRotation(Quat::euler(8, 0, 0));
  eye.add<Camera>();
}

// Map blocks, soldiers and their weapons spread over the view; beams and streaks between them; sparks and lights.
void addBattle(Scene& scene) {
  const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
  for (int i = 0; i < 320; ++i) {
    GameObject& o = scene.create("Shape" + std::to_string(i));
    float x = static_cast<float>(i % 20) * 2.0f - 19.0f, z = static_cast<float>(i / 20) * 2.5f;
    o.transform().setPosition({x, 0.5f + static_cast<float>(i % 3) * 0.4f, z});
    o.transform().setRotation(Quat::euler(0, static_cast<float>(i) * 17.0f, 0));
    auto& p = o.add<PrimitiveRenderer>();
    p.shape = shapes[i % 4];
    p.size = i % 4 == 2 ? Vec3{0.8f, 1.8f, 0.8f} : Vec3{1.2f, 1.0f, 1.2f};
    p.color = {0.3f + 0.02f * static_cast<float>(i % 30), 0.5f, 0.4f, 1};
  }
  for (int i = 0; i < 50; ++i) {
    GameObject& o = scene.create("Beam" + std::to_string(i));
    auto& line = o.add<LineRenderer>();
    line.shader = i % 2 ? "beam" : "additive";
    line.positionCount = i % 2 ? 16 : 2;
    for (int k = 0; k < line.positionCount; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(line.positionCount - 1);
      line.setPosition(k, {static_cast<float>(i % 10) * 3.0f - 15.0f + t * 2.0f, 1.0f + std::sin(t * 3.0f),
                           static_cast<float>(i / 10) * 8.0f + t * 12.0f});
    }
    line.setWidth(0.3f);
    line.setColor({0.3f, 0.8f, 1.0f, 1});
    line.material().setFloat("_AddTex", static_cast<float>(i) * -0.37f);
    line.material().setFloat("_BeamLength", 0.8f);
  }
  for (int i = 0; i < 20; ++i) {
    GameObject& o = scene.create("Sparks" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 5) * 6.0f - 12.0f, 1.0f, static_cast<float>(i / 5) * 9.0f});
    auto& s = o.add<ParticleSystem>();
    s.emissionRate = 60;
    s.startSize = 0.25f;
    s.startLifetime = 1.0f;
    s.startColor = {1, 0.7f, 0.3f, 1};
  }
  for (int i = 0; i < 6; ++i) {
    GameObject& o = scene.create("Lamp" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i) * 6.0f - 15.0f, 2.0f, static_cast<float>(i) * 5.0f});
    auto& l = o.add<Light>();
    l.color = {1, 0.5f, 0.2f, 1};
    l.range = 8;
  }
}

// The offscreen renderer drawing into a bound 1280×720 target; nullptr (and the benchmark skipped) without one.
render::GlRenderer* rendererFor(benchmark::State& state, render::Framebuffer& target) {
  std::string error;
  render::GlRenderer* renderer = offscreenRenderer(&error);
  if (!renderer || !target.resize(kWidth, kHeight, &error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  target.bind();
  return renderer;
}

void drawFrames(benchmark::State& state, Engine& engine) {
  render::Framebuffer target;
  render::GlRenderer* renderer = rendererFor(state, target);
  if (!renderer) return;
  for (int i = 0; i < 30; ++i) renderer->draw(engine, kWidth, kHeight, 1.0f / 60.0f);  // particles settle
  glFinish();
  for (auto _ : state) {
    renderer->draw(engine, kWidth, kHeight, 1.0f / 60.0f);
    glFinish();  // the frame is done only when the picture is
  }
  state.SetItemsProcessed(state.iterations());
  const render::WorldStats& s = renderer->stats();
  state.counters["primitives"] = s.primitives;
  state.counters["lines"] = s.lines;
  state.counters["particles"] = s.particles;
}

void BM_Frame_HeavyScene(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene("Battle");
  addCamera(scene);
  addBattle(scene);
  addHud(scene);
  drawFrames(state, engine);
}
BENCHMARK(BM_Frame_HeavyScene)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The mission's heaviest moment as it plays: the game runs a frame (not timed), then the picture of it is drawn.
// A fresh moment every 400 frames, before the beam ends; building it is not timed either. With the sun's shadows,
// and beside it without them (the phone build's first step down).
void drawHeaviestMoment(benchmark::State& state, bool shadows) {
  render::Framebuffer target;
  render::GlRenderer* renderer = rendererFor(state, target);
  if (!renderer) return;
  renderer->setQuality({shadows});
  std::unique_ptr<bench::HeaviestMoment> moment;
  int left = 0;
  std::vector<double> seconds;
  for (auto _ : state) {
    if (left == 0) {
      moment = std::make_unique<bench::HeaviestMoment>();
      for (int i = 0; i < 10; ++i) renderer->draw(moment->engine(), kWidth, kHeight, bench::kDt);  // shaders built
      glFinish();
      left = bench::kMeasuredFrames;
    }
    moment->frame();
    auto t0 = std::chrono::steady_clock::now();
    renderer->draw(moment->engine(), kWidth, kHeight, bench::kDt);
    glFinish();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    if (--left == 0 && moment->count("Bullet5") < 250) {
      state.SkipWithError("the ultra beam's stream is not running");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::sort(seconds.begin(), seconds.end());
  if (!seconds.empty()) state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
  const render::WorldStats& s = renderer->stats();
  state.counters["primitives"] = s.primitives;
  state.counters["lines"] = s.lines;
  state.counters["particles"] = s.particles;
  state.counters["lights"] = s.lights;
  renderer->setQuality({});  // the renderer is shared with the other benchmarks
  if (const char* dir = std::getenv("BS_PICTURE_DIR"); dir && moment)
    renderToPng(moment->engine(),
                std::string(dir) + (shadows ? "/bench_render_mission.png" : "/bench_render_mission_no_shadows.png"),
                kWidth, kHeight, nullptr);
}
void BM_Frame_MissionHeaviestMoment(benchmark::State& state) { drawHeaviestMoment(state, true); }
BENCHMARK(BM_Frame_MissionHeaviestMoment)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_Frame_MissionHeaviestMoment_NoShadows(benchmark::State& state) { drawHeaviestMoment(state, false); }
BENCHMARK(BM_Frame_MissionHeaviestMoment_NoShadows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: a frame with nothing in the world but the sky, and the same HUD.
void BM_Frame_SkyAndHudOnly(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene("Empty");
  addCamera(scene);
  addHud(scene);
  drawFrames(state, engine);
}
BENCHMARK(BM_Frame_SkyAndHudOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a screenshot adds: reading the picture back and writing the PNG.
void BM_Screenshot_HeavyScene(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.newScene("Battle");
  addCamera(scene);
  addBattle(scene);
  addHud(scene);
  std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_render.png";
  std::string error;
  for (auto _ : state)
    if (!renderToPng(engine, file, kWidth, kHeight, &error)) state.SkipWithError(error.c_str());
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations());
  // BS_PICTURE_DIR=dir keeps the picture, to see what was measured.
  if (const char* dir = std::getenv("BS_PICTURE_DIR")) renderToPng(engine, std::string(dir) + "/bench_render.png", kWidth, kHeight, nullptr);
}
BENCHMARK(BM_Screenshot_HeavyScene)->UseRealTime()->Unit(benchmark::kMillisecond);

// The heaviest fight that is played (played_moment.h), drawn with the sun's shadows and without them: the game's
// frame with the held fire is not timed, the picture of it is.
void BM_Frame_PlayedHeaviestMoment(benchmark::State& state) {
  render::Framebuffer target;
  render::GlRenderer* renderer = rendererFor(state, target);
  if (!renderer) return;
  const bool shadows = state.range(0) != 0;
  renderer->setQuality({shadows});
  std::unique_ptr<bench::PlayedMoment> moment;
  int left = 0;
  std::vector<double> seconds;
  for (auto _ : state) {
    if (left == 0) {
      moment = std::make_unique<bench::PlayedMoment>();
      for (int i = 0; i < 10; ++i) renderer->draw(moment->engine(), kWidth, kHeight, bench::PlayedMoment::kDt);
      glFinish();
      left = bench::PlayedMoment::kMeasuredFrames;
    }
    moment->holdFire();
    moment->frame();
    auto t0 = std::chrono::steady_clock::now();
    renderer->draw(moment->engine(), kWidth, kHeight, bench::PlayedMoment::kDt);
    glFinish();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    --left;
  }
  state.SetItemsProcessed(state.iterations());
  std::sort(seconds.begin(), seconds.end());
  if (!seconds.empty()) state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
  const render::WorldStats& s = renderer->stats();
  state.counters["primitives"] = s.primitives;
  state.counters["particles"] = s.particles;
  renderer->setQuality({});
  if (const char* dir = std::getenv("BS_PICTURE_DIR"); dir && moment && shadows)
    renderToPng(moment->engine(), std::string(dir) + "/bench_render_played.png", kWidth, kHeight, nullptr);
}
BENCHMARK(BM_Frame_PlayedHeaviestMoment)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

