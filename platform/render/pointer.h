#pragma once
// Where the pointer is on the picture (the mouse, or the finger that touched last): x from 0 at the left edge to 1
// at the right, y from 0 at the bottom to 1 at the top, as Camera::screenPointToRay takes it. The window and the
// headless driver set it; it starts in the middle of the picture.
#include "platform/math/vec.h"

namespace bs {

Vec2& pointerPosition();

}  // namespace bs
