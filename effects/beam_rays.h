#pragma once
// What beam rays hit: every layer but layer 2 and the layer named "NoBeamHit". Without such a layer its index is
// -1, which clears bit 31 instead.
#include "platform/physics/layers.h"
#include "platform/physics/scene/colliders.h"

namespace bs {

inline constexpr int kIgnoreRaycastLayer = 2;

inline int noBeamHitLayer() { return nameToLayer("NoBeamHit"); }

constexpr physics::LayerMask beamRayMask(int noBeamHit) {
  return physics::withoutLayer(physics::withoutLayer(physics::kAllLayers, kIgnoreRaycastLayer), noBeamHit);
}

}  // namespace bs
