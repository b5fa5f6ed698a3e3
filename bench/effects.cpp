// The per-frame cost of a busy fight's effects: one continuous beam cut short by a wall, 50 live waves and 50 live
// straight beams with their collision tests, each replaced as it ends. Beside it, a hand-written loop doing the
// same arithmetic and ray casts on plain structs, without objects, components or spawning.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "effects/animators.h"
#include "effects/beam_collision.h"
#include "effects/beam_wave.h"
#include "effects/create_my_line_mesh.h"
#include "effects/flash.h"
#include "effects/gero_beam.h"
#include "effects/get_color.h"
#include "effects/scale_wiggle.h"
#include "effects/shot_particle_scale.h"
#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"
#include "platform/physics/world.h"
#include "platform/render/mesh.h"

namespace {

using namespace bs;

constexpr int kWaves = 50;
constexpr int kStraightBeams = 50;
// Sets the strip's size on both sides, through SplitMesh in the engine and makeLineMesh in the
// hand loop, so that both rebuild strips made from the same number.
constexpr int kWaveQuads = 24;
constexpr float kDt = 1.0f / 60;
constexpr float kWallDistance = 12;  // within a straight beam's 16: most shots stop at a wall
constexpr float kStraightLife = 0.5f;

// The directions the shots fly in: round the compass, a little up or down.
Vec3 shotDirection(int i) {
  float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
  // The horizontal part has length 1 before normalizing, so the tilt is at most atan(0.2), about
  // 11 degrees up or down.
  return normalized(Vec3{std::sin(a), 0.2f * std::cos(3 * a), std::cos(a)});
}

// Eight walls round the origin.
template <class F>
void forEachWall(F&& f) {
  // The same angle appears twice: in radians for the position (0.785398 is an eighth of a turn)
  // and in degrees for the rotation. For k = 2 the wall stands at x = 12.5, turned by 90 degrees.
  // The extra 0.5 is half its thickness, which puts the inner face at exactly kWallDistance.
  for (int k = 0; k < 8; ++k) {
    float a = static_cast<float>(k) * 0.785398f;
    f(Vec3{std::sin(a), 0, std::cos(a)} * (kWallDistance + 0.5f), Quat::axisAngle(Vec3::up(), static_cast<float>(k) * 45));
  }
}
// Half extents, so each wall is 10 wide. An eight-sided ring whose faces are 12 from the centre
// needs sides of about 9.94, so neighbouring walls meet without a gap.
constexpr Vec3 kWallHalf{5, 5, 0.5f};

// ---- the engine -----------------------------------------------------------------------------------------------

class EffectsScene {
 public:
  // Builds the walls and templates first, since the spawns need both, then fills the scene with
  // effects of mixed ages. The ramp already runs frames, so the scene is in motion when the
  // constructor returns.
  EffectsScene() {
    scene_ = &engine_.newScene("Bench");
    forEachWall([&](Vec3 at, Quat rot) {
      GameObject& wall = scene_->create("Wall");
      // The wall stays inactive until it is placed and its box sized, so the collider does not go
      // live with default values.
      wall.setActive(false);
      wall.transform().setPosition(at);
      wall.transform().setRotation(rot);
      BoxCollider& box = wall.add<BoxCollider>();
      box.size = kWallHalf * 2;
      box.isStatic = true;
      wall.setActive(true);
    });
    makeTemplates();
    GameObject& gero = scene_->instantiate(*geroTemplate_, {0, 1, 0}, Quat::identity());
    gero.get<BeamParam>()->MaxLength = 16;
    for (int i = 0; i < kWaves; ++i) {
      // Staggered ages, so that waves end and are replaced every frame.
      waves_.push_back(spawnWave(i));
      // The ages run 0, 0.02, 0.04 up to 0.98, so the first waves do not all end in the same
      // frame.
      waves_.back()->get<BeamWave>()->AnmTime = static_cast<float>(i) / kWaves;
    }
    // Shots fired over one lifetime, so that as many end as are fired every frame.
    const int lifeFrames = static_cast<int>(kStraightLife / kDt);
    // The target grows with f in whole numbers, adding one or two beams a frame, and reaches
    // exactly kStraightBeams on the last pass, where f + 1 equals lifeFrames.
    for (int f = 0; f < lifeFrames; ++f) {
      while (static_cast<int>(beams_.size()) < (f + 1) * kStraightBeams / lifeFrames)
        beams_.push_back(spawnBeam(next_++));
      frame();
    }
  }

  // What is alive now, by object name.
  int count(const std::string& name) const {
    // The comparison adds 1 for each object of that name and 0 for the others.
    int n = 0;
    scene_->forEachObject([&](const GameObject& o) { n += o.name() == name; });
    return n;
  }
  std::size_t stoppedCallbacks() const { return engine_.stoppedCallbacks(); }

  // Replacements are spawned after the engine's frame into the slot of the object that ended, so
  // the lists keep their size and the next frame starts with a full set. Both kinds draw on next_,
  // so a new shot gets a new direction.
  void frame() {
    engine_.frame(kDt);
    for (Ref<GameObject>& w : waves_)
      if (!w.alive()) w = spawnWave(next_++);
    for (Ref<GameObject>& b : beams_)
      if (!b.alive()) b = spawnBeam(next_++);
  }

 private:
  // The templates live in the engine's template scene and are kept here as plain pointers. A
  // prefab must exist before the component that refers to it, so the hit effect is made before the
  // beam and the streak before the emitter.
  void makeTemplates() {
    Scene& t = engine_.templates();
    GameObject& wave = t.create("Wave");
    wave.add<MeshFilter>();
    wave.add<MeshRenderer>();
    wave.add<Create_MyLineMesh>().SplitMesh = kWaveQuads;
    wave.add<BM_WaveEffect>();
    wave.add<BeamWave>();
    waveTemplate_ = &wave;

    GameObject& hit = t.create("HitEffect");
    hit.add<BeamParam>();
    hit.add<AutoDestroy>().DestroyTime = 0.2f;
    // The second argument makes the new object a child of the first, so the flash is spawned
    // together with its hit effect.
    GameObject& hitFlash = t.create("Flash", &hit);
    hitFlash.add<SpriteRenderer>();
    hitFlash.add<Flash>();

    GameObject& beam = t.create("StraightBeam");
    beam.add<BeamParam>().MaxLength = 16;
    beam.add<BeamCollision>().HitEffect = Prefab(&hit);
    beam.add<AutoDestroy>().DestroyTime = kStraightLife;
    GameObject& line = t.create("BeamLine", &beam);
    line.add<LineRenderer>();
    line.add<GetColor>(kColorAdapters[0]);
    line.add<BeamLine>();
    straightTemplate_ = &beam;

    GameObject& streak = t.create("Streak");
    streak.add<LineRenderer>();
    streak.add<ShotParticle_Scale>();
    streak.add<AutoDestroy>().DestroyTime = 0.35f;
    GameObject& gero = t.create("GeroBeam");
    gero.add<BeamParam>();
    gero.add<GeroBeam>();
    gero.add<LineRenderer>().positionCount = 17;
    GameObject& marker = t.create("GeroBeamHit", &gero);
    marker.add<GeroBeamHit>();
    t.create("GeroParticleA", &marker).add<ParticleSystem>();
    t.create("GeroParticleB", &marker).add<ParticleSystem>();
    t.create("BeamFlash", &marker).add<SpriteRenderer>();
    GameObject& emitter = t.create("ShotParticle_Emitter", &gero);
    emitter.add<ShotParticleEmitter>().ShotParticle = Prefab(&streak);
    emitter.get<ShotParticleEmitter>()->Disturbance = 10;
    GameObject& flash = t.create("BeamFlash", &gero);
    flash.add<SpriteRenderer>();
    flash.add<ScaleWiggle>();
    geroTemplate_ = &gero;
  }

  // Creates a wave from its template and sets the colour on the new instance, leaving the template
  // as it is.
  Ref<GameObject> spawnWave(int i) {
    GameObject& w = scene_->instantiate(*waveTemplate_, {0, 1, 0}, Quat::lookRotation(shotDirection(i)));
    w.get<BeamWave>()->col = {0.3f, 0.6f, 1, 1};
    return w;
  }
  Ref<GameObject> spawnBeam(int i) {
    GameObject& b = scene_->instantiate(*straightTemplate_, {0, 1, 0}, Quat::lookRotation(shotDirection(i)));
    b.get<BeamParam>()->BeamColor = {1, 0.4f, 0.2f, 1};
    return b;
  }

  // Declared first and so destroyed last: the pointers and references below point to objects in
  // its scenes.
  Engine engine_;
  Scene* scene_ = nullptr;
  GameObject* waveTemplate_ = nullptr;
  GameObject* straightTemplate_ = nullptr;
  GameObject* geroTemplate_ = nullptr;
  std::vector<Ref<GameObject>> waves_, beams_;
  int next_ = 0;
};

// Times one frame of the engine's version. The warm-up of 120 frames is two seconds of game time,
// four lifetimes of a straight beam.
void BM_EffectsFrame_Engine(benchmark::State& state) {
  EffectsScene scene;
  for (int i = 0; i < 120; ++i) scene.frame();  // into the steady state: every kind of effect ending and replaced
  for (auto _ : state) {
    scene.frame();
    benchmark::ClobberMemory();
  }
  // A stopped callback means some effect no longer does its work, and the measured time would look
  // better than the real cost, so the run is marked as failed.
  if (scene.stoppedCallbacks() != 0) state.SkipWithError("an effect stopped on a missing piece");
  // The counters are taken once, after the timed loop, and show what was alive after its last
  // frame.
  state.counters["waves"] = scene.count("Wave");
  state.counters["straight"] = scene.count("StraightBeam");
  state.counters["hits"] = scene.count("HitEffect");
  state.counters["streaks"] = scene.count("Streak");
}
BENCHMARK(BM_EffectsFrame_Engine)->Unit(benchmark::kMicrosecond);

// ---- by hand --------------------------------------------------------------------------------------------------

constexpr physics::LayerMask kBeamMask = physics::withoutLayer(physics::withoutLayer(physics::kAllLayers, 2), 31);

// Each wave owns its vertices, as a copy of the shared strip, so that stepping it rewrites its own
// set.
struct HandWave {
  float anm = 0;
  Quat rotation;
  float in = 0, out = 1;
  std::vector<Vec3> vertices;
};

// `hit` ends the collision test and `stopped` ends the growth; both are set together. The line
// fades in about ten frames, while the beam itself lives until its age passes kStraightLife, so
// lineAlive is kept apart from the age.
struct HandStraight {
  Vec3 origin, forward;
  float anm = 0, length = 0, width = 0, age = 0;
  bool stopped = false, hit = false, lineAlive = true;
  std::array<Vec3, 2> points{};
};

struct HandFlash {
  float anm = 0, t = 0, scale = 0;
};

// A beam of 16 segments: points[j] is where segment j starts and history[j] the direction it
// takes. `length` is a fraction of the full 16 units, not a distance.
struct HandGero {
  std::array<Vec3, 17> history{};
  std::array<Vec3, 16> points{};
  float length = 0, width = 10;
};

class HandEffects {
 public:
  // The walls go into the physics world as bare colliders with the same poses as in EffectsScene.
  // strip_ must be filled before the first newWave, which copies it.
  HandEffects() {
    forEachWall([&](Vec3 at, Quat rot) {
      physics::ColliderDesc d;
      d.shape = physics::Box{kWallHalf};
      d.pose.position = at;
      d.pose.rotation = rot;
      world_.add(d);
    });
    strip_ = makeLineMesh(kWaveQuads).vertices;
    for (int i = 0; i < kWaves; ++i) {
      waves_.push_back(newWave(i));
      waves_.back().anm = static_cast<float>(i) / kWaves;
    }
    gero_.history.fill(Vec3::forward());
    const int lifeFrames = static_cast<int>(kStraightLife / kDt);
    // The same ramp as in EffectsScene, so both versions begin with beams of evenly spread ages.
    for (int f = 0; f < lifeFrames; ++f) {
      while (static_cast<int>(straights_.size()) < (f + 1) * kStraightBeams / lifeFrames)
        straights_.push_back(newStraight(next_++));
      frame();
    }
  }

  // Steps everything first and replaces what ended afterwards, as EffectsScene::frame does.
  void frame() {
    ++frameCount_;
    for (HandWave& w : waves_) stepWave(w);
    for (HandStraight& s : straights_) stepStraight(s);
    for (std::size_t i = 0; i < flashes_.size();) {
      // An ended flash is overwritten by the last one and the list shortened, which costs no
      // shifting. The index stays put then, because the flash moved into its place has not been
      // stepped yet.
      if (stepFlash(flashes_[i])) {
        flashes_[i] = flashes_.back();
        flashes_.pop_back();
      } else {
        ++i;
      }
    }
    stepGero();
    for (HandWave& w : waves_)
      if (w.anm > 1) w = newWave(next_++);
    for (HandStraight& s : straights_)
      if (s.age > kStraightLife) s = newStraight(next_++);
  }

 private:
  HandWave newWave(int i) {
    HandWave w;
    w.rotation = Quat::lookRotation(shotDirection(i));
    w.vertices = strip_;
    return w;
  }
  HandStraight newStraight(int i) {
    HandStraight s;
    s.origin = {0, 1, 0};
    s.forward = shotDirection(i);
    return s;
  }

  void stepWave(HandWave& w) {
    // Adds 1/30 a frame, so a wave lasts about 30 frames before frame() replaces it.
    w.anm += kDt * 2;
    w.rotation = normalized(w.rotation * Quat::axisAngle(Vec3::up(), 3));
    // Both curves rise fast and then level off: at anm = 0.5 `in` is 1 - 1/256, about 0.996, and
    // `out` is 2 * (1 - 1/512), about 1.996. `in` is a share of the outer radius, so the ring
    // starts wide and thins as the inner edge catches up.
    w.in = lerp(0, 1, 1 - std::pow(1 - w.anm, 8.0f));
    w.out = lerp(0, 2, 1 - std::pow(1 - w.anm, 9.0f));
    scratch_ = w.vertices;
    auto n = static_cast<float>(scratch_.size());
    // Vertices come in pairs, the even one on the inner edge and the odd one on the outer, both at
    // the same angle. The condition i + 1 < size keeps the second of a pair inside the vector.
    for (std::size_t i = 0; i + 1 < scratch_.size(); i += 2) {
      float a = ((static_cast<float>(i) / n) * 4) * 3.1415927f;
      float r = lerp(0, w.out, w.in);
      scratch_[i] = {std::cos(a) * r, 0, std::sin(a) * r};
      scratch_[i + 1] = {std::cos(a) * w.out, 0, std::sin(a) * w.out};
    }
    w.vertices = scratch_;
  }

  void stepStraight(HandStraight& s) {
    s.age += kDt;
    if (!s.hit) {
      // The ray has no limit, but a wall counts only once the beam has grown past it. Straight at
      // a wall 12 away the length goes 11.2, then 12.8; the next frame's test finds 12 < 12.8,
      // cuts the length to 12 and adds a flash.
      auto hit = world_.raycast(s.origin, s.forward, physics::kUnlimited, kBeamMask);
      if (hit && hit->distance < s.length) {
        s.length = hit->distance;
        s.stopped = s.hit = true;
        flashes_.push_back({});
      }
    }
    // Placed after the collision test, so a beam whose line has faded can still register its hit,
    // but its shape is no longer worked out.
    if (!s.lineAlive) return;
    s.anm += 0.1f;
    if (s.anm > 1) s.lineAlive = false;
    if (!s.stopped) s.length = lerp(0, 16, s.anm);
    s.width = lerp(0.5f, 0, s.anm);
    s.points = {s.origin, s.origin + s.forward * s.length};
  }

  // True once the flash has ended.
  static bool stepFlash(HandFlash& f) {
    float s = lerp(0, 1, std::min(f.t, 1.0f));
    s = lerp(s, 0.5f, std::min(f.t - 1, 1.0f));
    f.scale = lerp(s, 0, f.anm);
    // t reaches 1 after four frames and 2 after eight, the points where the two min() calls above
    // stop it, while anm takes about ten frames to fade the scale and end the flash.
    f.t += 0.25f;
    f.anm += 0.1f;
    return f.anm > 1;
  }

  void stepGero() {
    HandGero& g = gero_;
    // Grows by a tenth of the full length each frame, even when a wall cut it the frame before. At
    // a wall 12 ahead it settles at 0.75, grows to 0.85 and is cut back to 12 / 16 = 0.75 again.
    g.length = std::min(1.0f, g.length + 0.1f);
    // Runs from the back so that each entry is read before it is overwritten; forwards, the first
    // direction would be copied into all of them.
    for (int i = 15; i >= 1; --i) g.history[i] = g.history[i - 1];
    g.history[0] = Vec3::forward();
    g.history[16] = g.history[15];
    const float c = 1;
    Vec3 sum{};
    for (int i = 0; i < 16; ++i) {
      // The point is taken before its own direction is added, so points[0] is the origin and
      // points[j] lies at the end of the j segments before it.
      g.points[i] = Vec3{0, 1, 0} + c * sum;
      sum = sum + g.history[i];
    }
    float global = g.length * 16;
    for (int j = 0; j < 16; ++j) {
      // m is the part of segment j the beam covers. With length 0.53, global is 8.48: segments 0
      // to 7 are tested whole, segment 8 over 0.48, and segment 9 gives a negative m and ends the
      // loop.
      float m = std::min(1.0f, global - static_cast<float>(j));
      if (m <= 0) break;
      if (auto hit = world_.raycast(g.points[j], g.history[j], c * m, kBeamMask)) {
        g.length = (c * static_cast<float>(j) + hit->distance) / 16;
        break;
      }
    }
    // Nothing else uses this product, so without the call the compiler could drop it and the work
    // would not be measured.
    benchmark::DoNotOptimize(static_cast<float>(frameCount_) * -0.05f);
  }

  physics::World world_;
  // scratch_ is shared by the waves and keeps its capacity between frames, so copying vertices
  // into it does not allocate each time.
  std::vector<Vec3> strip_, scratch_;
  std::vector<HandWave> waves_;
  std::vector<HandStraight> straights_;
  std::vector<HandFlash> flashes_;
  HandGero gero_;
  int next_ = 0;
  int64_t frameCount_ = 0;
};

// Uses the same warm-up and the same loop as the engine's benchmark, so the two times can be set
// side by side. ClobberMemory makes the compiler treat memory as read, which keeps the frame's
// writes from being optimised away.
void BM_EffectsFrame_HandLoop(benchmark::State& state) {
  HandEffects effects;
  for (int i = 0; i < 120; ++i) effects.frame();
  for (auto _ : state) {
    effects.frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EffectsFrame_HandLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
