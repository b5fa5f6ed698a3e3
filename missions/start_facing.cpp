/*
 * Replaces the body's whole rotation at start, zeroing pitch and roll.
 */
#include "missions/start_facing.h"

#include "platform/math/quat.h"

namespace bs {

void StartFacing::start() { Fps->transform().setRotation(Quat::euler(0, yaw, 0)); }

}  // namespace bs
