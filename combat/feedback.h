#pragma once
// What the fights tell the player's HUD. The guns and the shooters only count what happened; the HUD watches the
// counts every frame and shows each change (a marker, a flash, a sound), so no fight code knows the HUD.
#include <cstdint>

#include "platform/math/vec.h"

namespace bs {

struct Feedback {
  inline static int32_t shots = 0;   // the player's shots
  inline static int32_t hits = 0;    // player projectiles that cost a standing soldier hit points, kills included
  inline static int32_t kills = 0;   // of those, the ones that killed
  inline static int32_t wounds = 0;  // enemy projectiles that struck the player
  // The way the last of them came from: back along its flight, in the world's axes (any length).
  inline static Vec3 woundFrom{};

  static void shot() { ++shots; }
  static void hit(bool killed) {
    ++hits;
    if (killed) ++kills;
  }
  static void wound(Vec3 from) {
    ++wounds;
    woundFrom = from;
  }
  // Back to a fresh process (tests).
  static void reset() { shots = hits = kills = wounds = 0, woundFrom = {}; }
};

}  // namespace bs
