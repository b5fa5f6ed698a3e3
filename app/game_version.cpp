/*
 * Hands out the BS_VERSION macro, a string fixed at compile time.
 */
#include "app/game_version.h"

namespace bs {
const char* gameVersion() { return BS_VERSION; }
}  // namespace bs
