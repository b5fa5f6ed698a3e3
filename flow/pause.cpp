#include "flow/pause.h"

#include "platform/ads/ad_service.h"
#include "platform/browser/browser.h"
#include "platform/content/project.h"
#include "platform/engine.h"

namespace bs {

void Pause::pause() {
  pausescreen->setActive(true);
  engine().setTimeScale(0.0f);
  ads().showInterstitial();
  engine().setMasterVolume(0.0f);
}

void Pause::continu() {
  pausescreen->setActive(false);
  engine().setTimeScale(1.0f);
  engine().setMasterVolume(1.0f);
}

void Pause::home() { leaveFor("MainMenu"); }

void Pause::missions() { leaveFor("LevelSelection"); }

// The load waits for the end of the frame, so the next screen already runs at normal speed with sound.
void Pause::leaveFor(const char* scene) {
  loadScene(scene);
  ads().showInterstitial();
  engine().setTimeScale(1.0f);
  engine().setMasterVolume(1.0f);
}

void Pause::zorvel() { openOtherGame(0); }
void Pause::quandle() { openOtherGame(1); }
void Pause::brisko() { openOtherGame(2); }
void Pause::velmar() { openOtherGame(3); }

void Pause::openOtherGame(int which) {
  browser().open(content::appSettings().otherGames[static_cast<std::size_t>(which)]);
}

}  // namespace bs
