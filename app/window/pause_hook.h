#pragma once
// The window's way into the game's pause screen: Escape, a lost focus or a minimised window call the `pause`
// handler of the scene's Pause component, found by its content name, if the scene has one.
namespace bs {
class Engine;

// Posts the call for the next frame's input step. False when the scene has no active Pause with a "pause" method.
bool requestPause(Engine& engine);
}  // namespace bs
