// What the physics costs a frame of the heaviest gameplay scene: 300 small fast projectiles, 50 capsules (soldiers
// standing still and players walking), 60 boxes of level geometry, 20 zones, and 64 beam rays of 50 units. A frame
// is one fixed step plus the rays. The baseline is the same world testing everything against everything, with the
// same exact sweeps: the broadphase is what the difference buys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/random.h"
#include "platform/physics/world.h"

namespace {

using namespace bs;
using namespace bs::physics;

constexpr float kArena = 60;  // half the width of the level
constexpr int kShots = 300;
constexpr int kSoldiers = 40;
constexpr int kWalkers = 10;
constexpr int kBoxes = 60;
constexpr int kZones = 20;
constexpr int kRays = 64;
constexpr int kShotLifetime = 250;  // frames: the projectiles' 5 seconds

struct Shot {
  ColliderId id;
  int age = 0;
};

class HeavyScene {
 public:
  explicit HeavyScene(bool bruteForce) : world_(settingsFor(bruteForce)), rng_(11) {
    addBox({0, -0.5f, 0}, {kArena, 0.5f, kArena});  // the ground
    for (int i = 1; i < kBoxes; ++i) {
      Vec3 half{rng_.range(0.2f, 6), rng_.range(1, 4), rng_.range(0.2f, 6)};
      addBox({rng_.range(-kArena, kArena), half.y, rng_.range(-kArena, kArena)}, half,
             Quat::axisAngle(Vec3::up(), rng_.range(0, 90)));
    }
    for (int i = 0; i < kZones; ++i) {
      ColliderDesc d;
      d.shape = Box{{rng_.range(1, 4), 2, rng_.range(1, 4)}};
      d.pose.position = {rng_.range(-kArena, kArena), 2, rng_.range(-kArena, kArena)};
      d.trigger = true;
      world_.add(d);
    }
    for (int i = 0; i < kSoldiers; ++i) {
      ColliderDesc d;
      d.shape = Capsule{0.4f, 1.8f};
      d.center = {0, 0.9f, 0};
      d.pose.position = {rng_.range(-kArena, kArena), 0, rng_.range(-kArena, kArena)};
      soldiers_.push_back(d.pose.position + Vec3{0, 1.5f, 0});
      world_.add(d);
    }
    for (int i = 0; i < kWalkers; ++i) {
      ControllerDesc d;
      d.center = {0, 1, 0};
      d.position = {rng_.range(-kArena, kArena), 0.02f, rng_.range(-kArena, kArena)};
      walkers_.push_back(world_.addController(d));
    }
    for (int i = 0; i < kShots; ++i) shots_.push_back({fire(), rng_.rangeInt(0, kShotLifetime)});
    noBeamHit_ = withoutLayer(withoutLayer(kAllLayers, 2), -1);
    for (int i = 0; i < 100; ++i) frame();  // into the steady state
  }

  void frame() {
    ++frame_;
    for (std::size_t i = 0; i < walkers_.size(); ++i) {
      float heading = static_cast<float>(frame_) * 0.01f + static_cast<float>(i);
      world_.simpleMove(walkers_[i], {5 * std::cos(heading), 0, 5 * std::sin(heading)}, world_.settings().fixedStep);
    }
    world_.step();
    // What the game does with the events: a projectile that hits something is destroyed and another is fired.
    for (const Event& e : world_.takeEvents())
      if (const auto* c = std::get_if<Collision>(&e)) spent_.push_back(c->body);
    for (Shot& s : shots_) {
      bool hit = std::find(spent_.begin(), spent_.end(), s.id) != spent_.end();
      if (hit || ++s.age >= kShotLifetime) {
        world_.remove(s.id);
        s = {fire(), 0};
      }
    }
    spent_.clear();
    for (int r = 0; r < kRays; ++r) {
      const Vec3& gun = soldiers_[static_cast<std::size_t>(r) % soldiers_.size()];
      float a = static_cast<float>(frame_ * kRays + r) * 0.37f;
      auto hit = world_.raycast(gun, {std::cos(a), -0.05f, std::sin(a)}, 50, noBeamHit_);
      benchmark::DoNotOptimize(hit);
    }
  }

 private:
  static WorldSettings settingsFor(bool bruteForce) {
    WorldSettings s;
    s.bruteForce = bruteForce;
    return s;
  }

  void addBox(Vec3 at, Vec3 half, Quat turn = {}) {
    ColliderDesc d;
    d.shape = Box{half};
    d.pose = {at, turn};
    world_.add(d);
  }

  // A projectile from a random soldier's gun, pushed once like the game's shots (a force of 2000 to 6000 on a
  // mass of 1 gives 40 to 120 units/s).
  ColliderId fire() {
    ColliderDesc d;
    d.shape = Sphere{0.1f};
    d.pose.position = soldiers_[static_cast<std::size_t>(rng_.rangeInt(0, kSoldiers))] + Vec3{0, 0, 0.6f};
    ColliderId id = world_.add(d);
    world_.addBody(id, {1, true, {}});
    float a = rng_.range(0, 6.2831853f);
    world_.addForce(id, Vec3{std::cos(a), rng_.range(-0.05f, 0.1f), std::sin(a)} * rng_.range(2000, 6000));
    return id;
  }

  World world_;
  Random rng_;
  std::vector<Vec3> soldiers_;
  std::vector<ColliderId> walkers_;
  std::vector<Shot> shots_;
  std::vector<ColliderId> spent_;
  LayerMask noBeamHit_ = kAllLayers;
  int frame_ = 0;
};

void HeavySceneFrame(benchmark::State& state) {
  HeavyScene scene(false);
  for (auto _ : state) scene.frame();
}
BENCHMARK(HeavySceneFrame)->Unit(benchmark::kMicrosecond);

void HeavySceneFrameBruteForceBaseline(benchmark::State& state) {
  HeavyScene scene(true);
  for (auto _ : state) scene.frame();
}
BENCHMARK(HeavySceneFrameBruteForceBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
