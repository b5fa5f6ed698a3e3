#pragma once
// Where the UI elements of a scene are on the screen, and which button a touch lands on. The renderer draws the
// elements in the order given here; a touch goes to the top-most element, the last one drawn under it.
//
// Coordinates: layout rectangles are in screen pixels with the origin at the bottom-left and y up, as the
// anchors are. A touch is given normalised with the origin at the top-left and y down, as touch screens report.
//
// The safe area: a phone's screen may have edges the UI must keep clear of (a notch, rounded corners, the home
// bar). The canvases are laid out inside what is left, for drawing and touching alike; the world is still drawn
// over the whole screen.
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/fwd.h"

namespace bs {

class Button;
class RectTransform;

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// How far in from each edge of the screen the UI stays, in screen pixels.
struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The part of a screen of `screen` pixels inside the insets (origin bottom-left). An inset is taken as at most a
// quarter of the screen's side, so that a wrong one cannot squeeze the UI away.
Rect safeRect(Vec2 screen, const Insets& safe);

// The rectangle of a RectTransform inside its parent's rectangle, both in the same units: the anchors pick a part
// of the parent, sizeDelta grows it, and anchoredPosition moves the pivot from where the anchors put it.
Rect placeInParent(const RectTransform& rt, const Rect& parent);

struct UiElement {
  GameObject* object;
  Rect rect;          // on the screen, in pixels
  bool catchesTouch;  // an enabled Image or Button: touches stop here
  bool mirrorable = false;  // it or a parent is marked for the left-handed layout's mirror
};

// Every active element under every active canvas of `scene`, in drawing order: canvases by sortOrder (then
// scene order), each tree depth first. A canvas covers the safe part of the screen of `screen` pixels and lays out
// its reference resolution stretched over it. An object's scale (x, y) scales its rectangle about its pivot, and
// its children with it. `mirrored` swaps left and right within the safe part (the left-handed layout) the elements
// marked for it and their children, for drawing and touching alike.
std::vector<UiElement> layoutUi(const Scene& scene, Vec2 screen, bool mirrored = false, const Insets& safe = {});

// The names of a mission's fire and ultra buttons: the captured mouse and the pad hold them down as a finger
// would, and the window leaves them off the picture while the mouse is captured.
inline constexpr const char* kTouchButtons[] = {"Fire", "Ultra"};
// Whether `object` is one of them or inside one.
bool isTouchButton(const GameObject& object);

struct TapResult {
  GameObject* hit = nullptr;  // the top-most element that catches touches, or nullptr
  Button* button = nullptr;   // the button that element belongs to (itself or its nearest ancestor), or nullptr
};
// What a touch at normalised screen coordinates (0..1 each, origin top-left) lands on.
TapResult tapAt(const Scene& scene, Vec2 normalised, Vec2 screen = {1280, 720}, bool mirrored = false,
                const Insets& safe = {});

}  // namespace bs
