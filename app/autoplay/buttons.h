#pragma once
// The bot's finger: which on-screen button does what (by the handler it is bound to, as the content binds it),
// and a tap in the middle of a button that reaches whatever is on top there, as a real touch does.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace bs::autoplay {

// The screen the bot's taps are laid out for; taps are in 0..1 of it, so any size gives the same buttons.
inline constexpr Vec2 kScreen{1280, 720};

// Every button of `scene` that is active and bound to `method` (with `arg`, when given), in hierarchy order.
std::vector<Button*> buttonsCalling(const Scene& scene, std::string_view method, std::optional<int32_t> arg = {});
// The first of them that a tap would press now (active, enabled, interactable and not covered), or nullptr.
Button* pressableCalling(const Scene& scene, std::string_view method, std::optional<int32_t> arg = {});
// Whether `button` is bound to `method`.
bool calls(const Button& button, std::string_view method);

// Where a tap lands to press `button`: the middle of its rectangle, in 0..1 screen coordinates from the top-left;
// nothing when the button is not laid out (inactive) or something else would take the touch there.
std::optional<Vec2> tapPoint(const Scene& scene, const Button& button);
// A touch at the button's tap point, delivered in the next frame's input step. False when the touch would not
// reach it (then nothing is sent).
bool tap(Engine& engine, Button& button);

}  // namespace bs::autoplay
