#pragma once
// The user interface records: labels, images, buttons and canvases. Headless they only hold state; the renderer
// draws them and the input layer presses the buttons.
#include <string>

#include "platform/scene/game_object.h"

namespace bs {

// A text label.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 32.0f;
  static void describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
  }
};

// A coloured rectangle (the health bar is one, scaled through its transform).
class Image : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;  // false: drawn only, a touch goes through it (the crosshair, the damage flash)
  static void describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color).field("raycastTarget", &Image::raycastTarget);
  }
};

// Where a UI element sits on its canvas: anchors in 0..1 of the parent rectangle, plus an offset and a size in
// reference pixels (the canvas scales reference pixels to the window).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  // The left-handed layout puts this element and its children on the other side (a mission's fire buttons); the
  // rest stays where it is, so that a panel's neighbouring buttons never swap under the finger.
  bool leftHandedMirror = false;
  static void describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("leftHandedMirror", &RectTransform::leftHandedMirror);
  }
};

// The root of a UI tree, laid out over a reference resolution.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  int32_t sortOrder = 0;
  static void describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution).field("sortOrder", &Canvas::sortOrder);
  }
};

// Why a press did or did not run the button's handlers.
// TurnedAway: live input while a replay plays.
enum class PressResult { Ran, Inactive, NotInteractable, Disabled, TurnedAway };
const char* describe(PressResult r);

// A button calls its bound handlers when pressed. It works while the time scale is 0.
class Button : public Component {
 public:
  bool interactable = true;
  Array<HandlerBinding> onClick;

  // Press as a finger would: only an active, enabled, interactable button runs its handlers, in binding order.
  PressResult press();

  static void describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
  }
};

}  // namespace bs
