#pragma once
// One frame shown on the screen, `dt` seconds after the last: one frame of the game, or as many of a watched
// replay's frames as its pace asks for (none while it is paused). The desktop window and the page both run it.
namespace bs {
class Engine;
}
namespace bs::replay {
class WatchPace;
}

namespace bs {

// Returns the game time the frames run covered, which the picture's particles move by.
float runShownFrame(Engine& engine, replay::WatchPace* pace, float dt);

}  // namespace bs
