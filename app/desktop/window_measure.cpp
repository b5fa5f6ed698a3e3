/*
 * Stages a fight, hands its engine to the windowed loop, and afterwards checks that the fight was
 * still at full weight. The loop calls back into the moment through the window options, so the
 * moment has to outlive the run. A setup, a window or a fight that fails gives status 1.
 */
#include "app/desktop/window_measure.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "app/desktop/window.h"
#include "app/moments/played_moment.h"

namespace bs {
namespace {

const char* multisampleWords(WindowOptions::Multisample m) {
  switch (m) {
    case WindowOptions::Multisample::Always: return "4 samples a pixel";
    case WindowOptions::Multisample::Never: return "no multisampling";
    case WindowOptions::Multisample::OnHardware: break;
  }
  // OnHardware breaks out of the switch to here, and a value outside the enumerators would end up
  // here too.
  return "4 samples a pixel on a hardware driver, none in software";
}

}  // namespace

int measureWindow(const std::string& contentFolder, int seconds, WindowOptions::Multisample multisample) {
  std::unique_ptr<bench::PlayedMoment> moment;
  try {
    moment = std::make_unique<bench::PlayedMoment>(contentFolder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "beamstrike: the fight to measure cannot be set up: %s\n", e.what());
    return 1;
  }
  moment->hold();
  const bench::PlayedMission& mission = moment->mission();
  std::printf("window 1280x720, high quality, no vsync, %s: mission %d (%s), %d soldiers woken, the ultra beam, "
              "fire held\n", multisampleWords(multisample), mission.number(),
              mission.scene.c_str(), moment->woken());
  WindowOptions window;
  window.vsync = false;
  window.multisample = multisample;
  window.audio = false;
  window.title = "beamstrike: measuring the heaviest fight";
  window.fixedDt = bench::PlayedMoment::kDt;
  // The lambda holds a reference to the local `moment`, which therefore must not be reset or moved
  // before runWindowed returns.
  window.beforeFrame = [&moment] { moment->holdFire(); };
  window.measureSeconds = seconds;
  // Any non-zero status becomes 1, and nothing is printed here for it.
  if (runWindowed(moment->engine(), window) != 0) return 1;
  // A pause (the window losing focus) or a fallen soldier would have measured a lighter frame.
  if (!moment->beaming() || moment->standing() < moment->woken() || moment->engine().timeScale() <= 0) {
    std::fprintf(stderr, "beamstrike: the fight did not hold through the measured seconds (%d of %d soldiers "
                         "standing, beam %s)\n", moment->standing(), moment->woken(), moment->beaming() ? "on" : "off");
    return 1;
  }
  return 0;
}

}  // namespace bs
