/*
 * Keeps one process-wide position, handed out by reference to read or write.
 */
#include "platform/render/pointer.h"

namespace bs {

Vec2& pointerPosition() {
  static Vec2 position{0.5f, 0.5f};
  return position;
}

}  // namespace bs
