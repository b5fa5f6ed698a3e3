/*
 * Turns a scene's canvas trees into a flat list of screen rectangles in drawing order, and
 * resolves a touch against that same list. Each canvas gets a frame that stretches its reference
 * resolution over the safe area; the walk down the tree places each RectTransform in its parent's
 * units and composes scales into the frame. Mirroring comes last, on finished screen rectangles.
 * Touch lookup rebuilds the layout on each call, so it must be given the same screen, mirror flag
 * and insets as the drawing.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs {

// In a 1280x720 parent, anchors and pivot at 0.5, size 100x100 and offset (100, 0) put the pivot
// at (740, 360) and give x 690..790, y 310..410. With x anchors 0 and 1 the size is relative:
// sizeDelta.x of -20 gives a width of 1260.
Rect placeInParent(const RectTransform& rt, const Rect& parent) {
  float w = parent.width(), h = parent.height();
  float ax0 = parent.x0 + rt.anchorMin.x * w, ax1 = parent.x0 + rt.anchorMax.x * w;
  float ay0 = parent.y0 + rt.anchorMin.y * h, ay1 = parent.y0 + rt.anchorMax.y * h;
  float width = (ax1 - ax0) + rt.sizeDelta.x;
  float height = (ay1 - ay0) + rt.sizeDelta.y;
  float pivotX = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x;
  float pivotY = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y;
  float x0 = pivotX - rt.pivot.x * width, y0 = pivotY - rt.pivot.y * height;
  return {x0, y0, x0 + width, y0 + height};
}

namespace {

// Maps a tree's own units to screen pixels: screen = offset + scale * local, per axis.
struct Frame {
  Vec2 offset{};
  Vec2 scale{1, 1};
  Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  Rect apply(const Rect& r) const {
    // A negative scale swaps the corners, so they are sorted again to keep x0 <= x1 and y0 <= y1,
    // which contains() relies on.
    Vec2 a = apply(Vec2{r.x0, r.y0}), b = apply(Vec2{r.x1, r.y1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
};

bool catchesTouch(const GameObject& object) {
  for (const auto& c : object.components()) {
    const auto* image = dynamic_cast<const Image*>(c.get());
    if (((image && image->raycastTarget) || dynamic_cast<const Button*>(c.get())) && c->enabled()) return true;
  }
  return false;
}

// `local` is the parent's rectangle in the parent's units; `frame` maps those units to the screen.
void layoutTree(GameObject& object, const Rect& parentLocal, const Frame& frame, bool mirrorable,
                std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  Rect local = parentLocal;
  Frame own = frame;
  // An object without a RectTransform yields no element, and its own scale is ignored; its
  // children are placed straight in the rectangle and frame it was given.
  if (auto rt = object.get<RectTransform>()) {
    mirrorable = mirrorable || rt->leftHandedMirror;
    local = placeInParent(*rt, parentLocal);
    Vec3 s = object.transform().localScale();
    // With pivot x 640 and scale 2 under an identity frame, the offset is -640: 640 stays put and
    // 690 lands on 740.
    Vec2 pivot{local.x0 + rt->pivot.x * local.width(), local.y0 + rt->pivot.y * local.height()};
    // Scaling about the pivot: p -> pivot + s * (p - pivot), then the parent's frame.
    own.offset = frame.apply(Vec2{pivot.x - s.x * pivot.x, pivot.y - s.y * pivot.y});
    own.scale = {frame.scale.x * s.x, frame.scale.y * s.y};
    out.push_back({&object, own.apply(local), catchesTouch(object), mirrorable});
  }
  for (GameObject* child : object.transform().children()) layoutTree(*child, local, own, mirrorable, out);
}

// A disabled canvas does not end the search, so an enabled one beneath it is still found.
void findCanvases(GameObject& object, std::vector<std::pair<Canvas*, GameObject*>>& out) {
  if (!object.activeInHierarchy()) return;
  if (auto canvas = object.get<Canvas>(); canvas && canvas->enabled()) {
    out.emplace_back(canvas.get(), &object);
    return;  // a canvas's tree is laid out as one
  }
  for (GameObject* child : object.transform().children()) findCanvases(*child, out);
}

}  // namespace

Rect safeRect(Vec2 screen, const Insets& safe) {
  // On a 1280-pixel side an inset of 500 counts as 320 and a negative one as 0, so at least half
  // of each side remains.
  auto in = [](float inset, float side) { return std::clamp(inset, 0.0f, side * 0.25f); };
  return {in(safe.left, screen.x), in(safe.bottom, screen.y), screen.x - in(safe.right, screen.x),
          screen.y - in(safe.top, screen.y)};
}

std::vector<UiElement> layoutUi(const Scene& scene, Vec2 screen, bool mirrored, const Insets& safe) {
  std::vector<std::pair<Canvas*, GameObject*>> canvases;
  for (GameObject* root : scene.roots()) findCanvases(*root, canvases);
  // Stability keeps scene order among canvases with equal sortOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
  Rect area = safeRect(screen, safe);
  std::vector<UiElement> out;
  for (auto& [canvas, object] : canvases) {
    Vec2 ref = canvas->referenceResolution;
    // Skipped because the frame divides by both sides.
    if (ref.x <= 0 || ref.y <= 0) continue;
    Frame frame{{area.x0, area.y0}, {area.width() / ref.x, area.height() / ref.y}};
    Rect full{0, 0, ref.x, ref.y};
    // The canvas itself covers the safe area whatever its own RectTransform says.
    out.push_back({object, frame.apply(full), catchesTouch(*object)});
    for (GameObject* child : object->transform().children()) layoutTree(*child, full, frame, false, out);
  }
  // Mirrored about the middle of the safe area, so that a notch on one side keeps the mirrored UI clear too.
  float across = area.x0 + area.x1;
  // With a safe area of 80..1280, across is 1360 and an element at 100..200 moves to 1160..1260.
  if (mirrored)
    for (UiElement& e : out)
      if (e.mirrorable) e.rect = {across - e.rect.x1, e.rect.y0, across - e.rect.x0, e.rect.y1};
  return out;
}

bool isTouchButton(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->transform().parentObject())
    for (const char* name : kTouchButtons)
      if (o->name() == name) return true;
  return false;
}

TapResult tapAt(const Scene& scene, Vec2 normalised, Vec2 screen, bool mirrored, const Insets& safe) {
  Vec2 p{normalised.x * screen.x, (1.0f - normalised.y) * screen.y};
  std::vector<UiElement> elements = layoutUi(scene, screen, mirrored, safe);
  TapResult result;
  // Backwards, because the last element drawn is on top.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->catchesTouch || !it->rect.contains(p)) continue;
    result.hit = it->object;
    break;
  }
  // Whatever was hit blocks what lies below, even if no button is found here. The button's own
  // state is not checked; press() does that.
  for (GameObject* o = result.hit; o; o = o->transform().parentObject()) {
    if (auto b = o->get<Button>()) {
      result.button = b.get();
      break;
    }
    if (o->get<Canvas>()) break;
  }
  return result;
}

}  // namespace bs
