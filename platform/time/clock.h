#pragma once
// The game's clock. The time scale and master volume are engine-wide and survive scene loads.
#include <cstdint>

namespace bs {

struct Clock {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;          // this frame, scaled
  float unscaledDeltaTime = 0.0f;  // this frame, as the wall clock (or the driver) gave it
  double time = 0.0;               // scaled seconds since the program started
  double unscaledTime = 0.0;
  int64_t frameCount = 0;
  float fixedDeltaTime = 1.0f / 50.0f;  // one physics step

  void advance(float dt) {
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    time += deltaTime;
    unscaledTime += dt;
    ++frameCount;
  }
};

}  // namespace bs
