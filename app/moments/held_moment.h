#pragma once
// Keeps a built moment going for as long as it is drawn (the phone build's "?heaviest" page, the window's measured
// fight): the ultra beam's stop is put off, so the stream and the soldiers' volleys go on as in the measured frames,
// and the missions' countdowns (which would end the run in the game-over scene) are given an hour more.
#include <string>

#include "combat/multi_shooter.h"
#include "missions/timescript.h"
#include "platform/scene/scene.h"

namespace bs::bench {

inline void holdMoment(Scene& scene, const std::string& muzzle) {
  scene.find(muzzle)->get<MultiShooter>()->cancelInvoke("stopbeam");
  scene.forEachComponent<timescript>([](timescript& countdown) { countdown.timeLeft += 3600; });
}

}  // namespace bs::bench
