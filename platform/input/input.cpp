/*
 * Holds the one PlayerInput, built on the first input() call.
 */
#include "platform/input/input.h"

namespace bs {

PlayerInput& input() {
  static PlayerInput state;
  return state;
}

}  // namespace bs
