#pragma once
// A running engine with an empty scene, for effect tests: objects and templates made in code, obstacles for the
// beams' ray casts, and frames stepped at a chosen frame time.
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <string>

#include "platform/engine.h"
#include "platform/physics/scene/colliders.h"

namespace bs::test {

class EffectsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    bs::log().clear();
    random().reseed(7);
    engine.newScene("Test");
  }

  // Every callback that a missing piece ended is logged; a test that expects some says how many.
  void TearDown() override {
    EXPECT_EQ(engine.stoppedCallbacks(), expectedStops) << fmt::format("{}", fmt::join(bs::log().lines(), "\n"));
  }

  Scene& scene() { return *engine.scene(); }
  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }

  GameObject& object(const std::string& name, GameObject* parent = nullptr) { return scene().create(name, parent); }
  // Templates live outside the running scene: they never start, and spawn() copies them.
  GameObject& templateObject(const std::string& name, GameObject* parent = nullptr) {
    return engine.templates().create(name, parent);
  }

  // A box the beams' rays can hit, its near face `near` units along +z from the origin.
  GameObject& wallAt(float near, int layer = 0, Vec3 size = {20, 20, 1}) {
    GameObject& wall = object("Wall");
    // The collider joins the physics world when its object wakes, with the size and layer it has then.
    wall.setActive(false);
    wall.setLayer(layer);
    wall.transform().setPosition({0, 0, near + size.z / 2});
    wall.add<BoxCollider>().size = size;
    wall.setActive(true);
    return wall;
  }

  // Objects of this name in the running scene.
  int count(const std::string& name) const {
    int n = 0;
    engine.scene()->forEachObject([&](const GameObject& o) { n += o.name() == name; });
    return n;
  }
  GameObject* findNamed(const std::string& name) const {
    GameObject* found = nullptr;
    engine.scene()->forEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }

  Engine engine;
  std::size_t expectedStops = 0;
};

}  // namespace bs::test
