#pragma once
// A running engine with an empty scene and a recording of what test components did, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace bs::test {

struct Journal {
  std::vector<std::string> entries;
  void add(std::string e) { entries.push_back(std::move(e)); }
  std::size_t count(const std::string& e) const {
    return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), e));
  }
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  void SetUp() override {
    bs::log().clear();
    engine.newScene("Test");
  }
  Scene& scene() { return *engine.scene(); }
  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  // Frames until `seconds` of unscaled time have passed.
  void run(float seconds, float dt = kDt) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    step(frames, dt);
  }
  Engine engine;
  Journal journal;
};

}  // namespace bs::test
