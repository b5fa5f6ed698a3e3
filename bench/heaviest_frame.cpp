// The heaviest moment that is played, a whole frame of it (played_moment.h: the mission with the most soldiers,
// every squad firing, the ultra beam and the held fire button); CI keeps its instruction count
// (scripts/callgrind_heaviest.sh). Beside it the made-up moment of heaviest_moment.h: eight soldiers of the last
// class around a player high above the map, where nothing of the map is in the way of the stream, so it measures
// the projectiles in flight and the soldiers' volleys alone. Each frame is timed on its own, so the median and the
// 99th percentile of whole frames are reported; the goal is a median within 0.5 ms on one core and a 99th
// percentile within 1.5 times the median.
//
// Beside it, the same projectiles, hit zones and rays in a bare physics world, without objects, components,
// spawning or effects: what the physics alone costs of that frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "app/moments/heaviest_moment.h"
#include "app/moments/played_moment.h"
#include "platform/physics/world.h"

namespace {

using namespace bs;
using namespace bs::bench;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

void reportFrames(benchmark::State& state, const std::vector<double>& seconds) {
  double median = percentile(seconds, 0.5);
  double p99 = percentile(seconds, 0.99);
  state.counters["median_us"] = median * 1e6;
  state.counters["p99_us"] = p99 * 1e6;
  state.counters["p99_over_median"] = p99 / median;
  state.counters["frames"] = static_cast<double>(seconds.size());
}

// The same ratio within each window of frames (well under a second each), then the middle one over the windows:
// the frames the game makes heavy against their neighbours, apart from the machine's own swings in speed between
// windows and its odd stall, which the ratio over all frames takes in.
void reportWindows(benchmark::State& state, const std::vector<double>& seconds, std::size_t window) {
  std::vector<double> ratios;
  for (std::size_t at = 0; at + window <= seconds.size(); at += window) {
    std::vector<double> w(seconds.begin() + static_cast<std::ptrdiff_t>(at),
                          seconds.begin() + static_cast<std::ptrdiff_t>(at + window));
    ratios.push_back(percentile(w, 0.99) / percentile(w, 0.5));
  }
  if (!ratios.empty()) state.counters["p99_over_median_in_window"] = percentile(ratios, 0.5);
}

void BM_HeaviestFrame_Engine(benchmark::State& state) {
  std::unique_ptr<HeaviestMoment> moment;
  int left = 0;
  std::vector<double> seconds;
  double projectiles = 0, enemyShots = 0, objects = 0, living = kSoldiers;
  for (auto _ : state) {
    if (left == 0) {  // a fresh scene for each window; building it is not timed
      if (moment && moment->stoppedCallbacks() != 0) state.SkipWithError("a callback stopped on a missing piece");
      moment = std::make_unique<HeaviestMoment>();
      left = kMeasuredFrames;
    }
    auto t0 = Clock::now();
    moment->frame();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    if (--left == 0) {
      if (moment->count("Bullet5") < 250) state.SkipWithError("the ultra beam's stream is not running");
      projectiles = moment->count("Bullet5");
      enemyShots = moment->count("enebullet");
      objects = static_cast<double>(moment->objects());
      living = std::min(living, static_cast<double>(moment->living()));
    }
  }
  reportFrames(state, seconds);
  reportWindows(state, seconds, kMeasuredFrames);
  state.counters["projectiles"] = projectiles;
  state.counters["enemy_shots"] = enemyShots;
  state.counters["objects"] = objects;
  state.counters["soldiers_firing"] = living;
}
BENCHMARK(BM_HeaviestFrame_Engine)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frames are run here rather than through PlayedMoment::frame, so that callgrind tells them from the warm-up.
void BM_HeaviestFrame_Played(benchmark::State& state) {
  std::unique_ptr<PlayedMoment> moment;
  int left = 0;
  std::vector<double> seconds;
  double projectiles = 0, enemyShots = 0, objects = 0, standing = 0, woken = 0, damage = 0, inSight = 0;
  for (auto _ : state) {
    if (left == 0) {  // a fresh mission for each window; setting it up is not timed
      if (moment && moment->stoppedCallbacks() != 0) state.SkipWithError("a callback stopped on a missing piece");
      moment = std::make_unique<PlayedMoment>();
      woken = moment->woken();
      inSight = moment->inSight();
      standing = woken;
      left = PlayedMoment::kMeasuredFrames;
    }
    moment->holdFire();
    auto t0 = Clock::now();
    moment->engine().frame(PlayedMoment::kDt);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
    if (--left == 0) {
      if (!moment->beaming()) state.SkipWithError("the ultra beam is not running");
      if (moment->standing() < moment->woken()) state.SkipWithError("a soldier fell during the measured frames");
      projectiles = moment->count("Bullet5");
      enemyShots = moment->count("enebullet");
      objects = static_cast<double>(moment->objects());
      damage = moment->damageTaken();
      standing = std::min(standing, static_cast<double>(moment->standing()));
    }
  }
  reportFrames(state, seconds);
  reportWindows(state, seconds, PlayedMoment::kMeasuredFrames);
  state.counters["mission"] = PlayedMoment::heaviestMission().number();
  state.counters["soldiers"] = PlayedMoment::heaviestMission().soldiers;
  state.counters["soldiers_firing"] = standing;
  state.counters["soldiers_in_sight"] = inSight;
  state.counters["projectiles"] = projectiles;
  state.counters["enemy_shots"] = enemyShots;
  state.counters["objects"] = objects;
  state.counters["soldier_damage"] = damage;  // over the window's warm-up and its measured frames
}
BENCHMARK(BM_HeaviestFrame_Played)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---- the physics alone ------------------------------------------------------------------------------------------

class BarePhysics {
 public:
  BarePhysics() {
    physics::ColliderDesc ground;
    ground.shape = physics::Box{{200, 0.5f, 200}};
    ground.pose.position = {0, -0.5f, 0};
    world_.add(ground);
    physics::ControllerDesc body;
    body.center = {0, 1, 0};
    body.position = {0, 0.02f, 0};
    player_ = world_.addController(body);
    for (int i = 0; i < kSoldiers; ++i) {
      Vec3 at = arcOffset(i, Vec3::forward());
      physics::ColliderDesc zone;  // the gun's hit zone
      zone.shape = physics::Box{{0.5f, 0.95f, 0.55f}};
      zone.pose.position = at + Vec3{0, 0.95f, 0};
      zone.trigger = true;
      world_.add(zone);
      physics::ColliderDesc bodyZone;  // the body's own trigger
      bodyZone.shape = physics::Capsule{0.4f, 1.8f};
      bodyZone.pose.position = at + Vec3{0, 0.9f, 0};
      bodyZone.trigger = true;
      world_.add(bodyZone);
      guns_.push_back(at + Vec3{0, 1.35f, 0});
    }
    for (int i = 0; i < kWarmFrames; ++i) frame();
  }

  void frame() {
    ++frame_;
    // The stream: one projectile a frame at 200 units a second, each gone after 5 seconds.
    physics::ColliderDesc shot;
    shot.shape = physics::Sphere{0.05f};
    shot.pose.position = {0.3f, 1.55f, 1.0f};
    stream_.push_back(world_.add(shot));
    world_.addBody(stream_.back(), {0.2f, false, {0, 0, 200}});
    if (stream_.size() > 300) {
      world_.remove(stream_.front());
      stream_.pop_front();
    }
    // The soldiers' projectiles every 2 seconds, at 30 units a second.
    if (frame_ % 120 == 0)
      for (Vec3 gun : guns_) {
        physics::ColliderDesc d;
        d.shape = physics::Sphere{0.08f};
        d.pose.position = gun;
        enemy_.push_back(world_.add(d));
        world_.addBody(enemy_.back(), {4, false, normalized(Vec3{0, 1.5f, 0} - gun) * 30});
      }
    while (enemy_.size() > 3 * guns_.size()) {
      world_.remove(enemy_.front());
      enemy_.pop_front();
    }
    world_.advance(kDt);
    world_.takeEvents();
    // The continuous beam's sixteen segment rays and the live beam shots' rays.
    for (int j = 0; j < 16; ++j)
      benchmark::DoNotOptimize(world_.raycast({0.3f, 1.55f, 1.0f + 2.0f * static_cast<float>(j)}, Vec3::forward(), 2));
    for (Vec3 gun : guns_) benchmark::DoNotOptimize(world_.raycast(gun, normalized(Vec3{0, 1.5f, 0} - gun), 24));
  }

 private:
  physics::World world_;
  physics::ColliderId player_;
  std::vector<Vec3> guns_;
  std::deque<physics::ColliderId> stream_, enemy_;
  int64_t frame_ = 0;
};

void BM_HeaviestFrame_PhysicsOnly(benchmark::State& state) {
  BarePhysics bare;
  std::vector<double> seconds;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bare.frame();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  reportFrames(state, seconds);
}
BENCHMARK(BM_HeaviestFrame_PhysicsOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
