#pragma once
// Where the UI elements of a scene are on the screen, and which button a touch lands on. The renderer draws the
// elements in the order given here; a touch goes to the top-most element, the last one drawn under it.
//
// Coordinates: layout rectangles are in screen pixels with the origin at the bottom-left and y up, as the
// anchors are. A touch is given normalised with the origin at the top-left and y down, as touch screens report.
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

// The rectangle of a RectTransform inside its parent's rectangle, both in the same units: the anchors pick a part
// of the parent, sizeDelta grows it, and anchoredPosition moves the pivot from where the anchors put it.
Rect placeInParent(const RectTransform& rt, const Rect& parent);

struct UiElement {
  GameObject* object;
  Rect rect;          // on the screen, in pixels
  bool catchesTouch;  // an enabled Image or Button: touches stop here
};

// Every active element under every active canvas of `scene`, in drawing order: canvases by sortOrder (then
// scene order), each tree depth first. A canvas covers the whole screen of `screen` pixels and lays out its
// reference resolution stretched over it. An object's scale (x, y) scales its rectangle about its pivot, and its
// children with it. `mirrored` swaps left and right over the whole screen (the left-handed layout), for drawing and
// touching alike.
std::vector<UiElement> layoutUi(const Scene& scene, Vec2 screen, bool mirrored = false);

struct TapResult {
  GameObject* hit = nullptr;  // the top-most element that catches touches, or nullptr
  Button* button = nullptr;   // the button that element belongs to (itself or its nearest ancestor), or nullptr
};
// What a touch at normalised screen coordinates (0..1 each, origin top-left) lands on.
TapResult tapAt(const Scene& scene, Vec2 normalised, Vec2 screen = {1280, 720}, bool mirrored = false);

}  // namespace bs
