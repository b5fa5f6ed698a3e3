#pragma once
// The options of the page's address, the browser's stand-in for a command line: "?autoplay", "?driver",
// "?heaviest" (the benchmark's heaviest mission moment), "seed=N", "dt=S", "strict", "ads=local" (the ad
// stand-in, for tests; "ads=none", no ad service, is the default), "last=N" (with autoplay), "scale=S" (the 3D view
// held at S of the screen's pixels on each side, 0 < S <= 1, for a benchmark at a fixed size), joined by '&'
// ("?driver&seed=3&dt=0.02"). Anything else is ignored.
#include <cstdint>
#include <string>
#include <string_view>

namespace bs::web {

struct PageOptions {
  bool autoplay = false;
  int lastMission = 30;  // "last=N": the bot stops after mission N (a test's short game)
  bool driver = false;
  bool heaviest = false;
  bool strict = false;
  bool seedGiven = false;
  std::string ads = "none";  // the ad service: "none" or "local"
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  double renderScale = 0;  // "scale=S", or 0: the render scale picks the size
};

PageOptions parsePageOptions(std::string_view query);

}  // namespace bs::web
