/*
 * Builds a busy world from a fixed seed, runs it for a set number of frames and compares the
 * outcome between runs. One test repeats the same settings; the other sets two grid sizes against
 * testing all pairs. Three results are compared exactly: a hash of the final motion, the ordered
 * list of events and the number of rays that hit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "helpers.h"
#include "platform/math/random.h"

namespace bs::physics {
namespace {

// A room of walls, pillars and zones with many bodies flying about under gravity, and a few walking controllers.
struct Scene {
  World world;
  std::vector<ColliderId> bodies, controllers, idle;
  std::vector<Event> events;
  std::size_t rayHits = 0;

  explicit Scene(WorldSettings settings) : world(settings) {
    // All scenes draw from the same seed in the same order, so in one build they get the same
    // contents. Adding or moving a draw changes everything drawn after it.
    Random rng(7);
    test::addBox(world, {0, -0.5f, 0}, {30, 0.5f, 30});
    for (Vec3 wall : {Vec3{30, 5, 0}, Vec3{-30, 5, 0}}) test::addBox(world, wall, {0.5f, 5, 30});
    for (Vec3 wall : {Vec3{0, 5, 30}, Vec3{0, 5, -30}}) test::addBox(world, wall, {30, 5, 0.5f});
    for (int i = 0; i < 40; ++i) {
      Vec3 at{rng.range(-25, 25), rng.range(0, 4), rng.range(-25, 25)};
      Quat turn = Quat::axisAngle(Vec3::up(), rng.range(0, 90));
      ColliderId box =
          test::addBox(world, at, {rng.range(0.05f, 2), rng.range(0.5f, 3), rng.range(0.05f, 2)}, false, 0, turn);
      // Takes boxes 0, 5, 10 and so on, eight of the 40. Box 0 is among them, so idle has a front
      // element for run() to enable.
      if (i % 5 == 0) {  // a mission group that is not playing
        world.setEnabled(box, false);
        idle.push_back(box);
      }
    }
    for (int i = 0; i < 20; ++i) {
      ColliderDesc d;
      d.shape = Capsule{rng.range(0.2f, 0.6f), rng.range(1, 3)};
      d.pose.position = {rng.range(-25, 25), 1, rng.range(-25, 25)};
      world.add(d);
      test::addSphere(world, {rng.range(-25, 25), rng.range(0, 4), rng.range(-25, 25)}, rng.range(0.1f, 2), true);
    }
    for (int i = 0; i < 150; ++i) {
      ColliderId id = test::addSphere(world, {rng.range(-25, 25), rng.range(0.5f, 8), rng.range(-25, 25)},
                                      rng.range(0.05f, 0.4f), i % 10 == 0);
      Vec3 v{rng.range(-60, 60), rng.range(-5, 20), rng.range(-60, 60)};
      // Every third ball flies without gravity, and every tenth is a trigger, so the run mixes
      // straight and curved paths with solid and passing contacts.
      world.addBody(id, {rng.range(0.5f, 2), i % 3 != 0, v});
      bodies.push_back(id);
    }
    for (int i = 0; i < 5; ++i) {
      ControllerDesc d;
      d.center = {0, 1, 0};
      d.position = {static_cast<float>(i) * 4 - 10, 0.5f, 0};
      controllers.push_back(world.addController(d));
    }
  }

  void run(int frames) {
    for (int f = 0; f < frames; ++f) {
      // For 150 frames this is frame 75, so the set of enabled colliders changes while bodies are
      // moving.
      if (f == frames / 2) world.setEnabled(idle.front(), true);  // one comes into play midway
      for (std::size_t i = 0; i < controllers.size(); ++i) {
        // The heading turns 0.05 radians a frame while the controller covers 4 * 0.02 = 0.08, so
        // an unhindered one walks a circle of radius 0.08 / 0.05 = 1.6. Adding i starts them one
        // radian apart.
        float a = static_cast<float>(f) * 0.05f + static_cast<float>(i);
        world.simpleMove(controllers[i], {4 * std::cos(a), 0, 4 * std::sin(a)}, 0.02f);
      }
      world.step();
      for (Event& e : world.takeEvents()) events.push_back(e);
      // Cast after the step, so the count depends on where the bodies are now. Only whether a ray
      // hit is kept, not what it hit.
      for (int r = 0; r < 8; ++r) {
        float a = static_cast<float>(f + r);
        if (world.raycast({0, 1.5f, 0}, {std::cos(a), 0.1f, std::sin(a)}, 50)) ++rayHits;
      }
    }
  }

  uint64_t stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float v) {
      uint32_t bits;
      // Hashes the bits and not the value, so a difference in the last bit shows, and 0 and -0
      // count as different.
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    };
    for (ColliderId id : bodies) {
      Vec3 p = world.pose(id).position, v = world.velocity(id);
      for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(f);
    }
    for (ColliderId id : controllers) {
      Vec3 p = world.pose(id).position;
      for (float f : {p.x, p.y, p.z}) mix(f);
    }
    return h;
  }
};

// Packs each event into one number: the kind from bit 60, the first collider's index from bit 20
// and the other's index below that. A collision of body 3 with collider 5 gives 2 << 60 | 3 << 20
// | 5. The parts stay apart only while the other index is below 2^20. Who met whom is kept, but
// not where or how hard.
std::vector<uint64_t> eventSignature(const std::vector<Event>& events) {
  std::vector<uint64_t> sig;
  for (const Event& e : events) {
    std::visit(
        [&](const auto& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (std::is_same_v<T, TriggerEntry>)
            sig.push_back(1ull << 60 | ev.trigger.index << 20 | ev.other.index);
          if constexpr (std::is_same_v<T, Collision>) sig.push_back(2ull << 60 | ev.body.index << 20 | ev.other.index);
          if constexpr (std::is_same_v<T, ControllerHit>)
            sig.push_back(3ull << 60 | ev.controller.index << 20 | ev.other.index);
        },
        e);
  }
  return sig;
}

TEST(Determinism, TheSameInputsGiveTheSameState) {
  Scene a{WorldSettings{}}, b{WorldSettings{}};
  a.run(150);
  b.run(150);
  EXPECT_EQ(a.stateHash(), b.stateHash());
  // Vectors compare element by element, so the events must also come in the same order.
  EXPECT_EQ(eventSignature(a.events), eventSignature(b.events));
  EXPECT_EQ(a.rayHits, b.rayHits);
  EXPECT_GT(eventSignature(a.events).size(), 100u) << "the scene is busy enough to mean something";
}

// The broadphase only saves work: with it, every body, contact, entry and ray comes out as testing everything
// against everything does.
TEST(Determinism, TheGridFindsExactlyWhatTestingEverythingFinds) {
  WorldSettings brute;
  brute.bruteForce = true;
  WorldSettings coarse;
  coarse.cellSize = 1.5f;
  // Same contents three times, with default cells, cells of 1.5 and no grid. Equal hashes and
  // signatures need more than the same pairs: contacts must also be handled in an order that gives
  // the same bits.
  Scene grid{WorldSettings{}}, fine{coarse}, reference{brute};
  grid.run(150);
  fine.run(150);
  reference.run(150);
  EXPECT_EQ(grid.stateHash(), reference.stateHash());
  EXPECT_EQ(fine.stateHash(), reference.stateHash());
  EXPECT_EQ(eventSignature(grid.events), eventSignature(reference.events));
  EXPECT_EQ(eventSignature(fine.events), eventSignature(reference.events));
  EXPECT_EQ(grid.rayHits, reference.rayHits);
}

}  // namespace
}  // namespace bs::physics
