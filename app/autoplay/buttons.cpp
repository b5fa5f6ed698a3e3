/*
 * Finds buttons by the name of the handler they are bound to and presses them by position. A
 * search walks the active objects for matching bindings, then sends each candidate's middle point
 * back through the UI lookup to see whether that button is what answers there. A tap repeats the
 * lookup when its posted step runs, so whatever is on top at that moment gets the press.
 */
#include "app/autoplay/buttons.h"

#include "platform/scene/scene.h"
#include "platform/ui/layout.h"

namespace bs::autoplay {

namespace {

template <class F>
void forEachActive(GameObject& object, F& visit) {
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (GameObject* child : object.transform().children()) forEachActive(*child, visit);
}

}  // namespace

bool calls(const Button& button, std::string_view method) {
  for (const HandlerBinding& b : button.onClick)
    if (b.method && b.method->name == method) return true;
  return false;
}

std::vector<Button*> buttonsCalling(const Scene& scene, std::string_view method, std::optional<int32_t> arg) {
  std::vector<Button*> out;
  auto visit = [&](GameObject& o) {
    for (Button* button : o.getAll<Button>())
      for (const HandlerBinding& b : button->onClick)
        if (b.method && b.method->name == method && (!arg || (b.method->takesInt && b.argument == *arg))) {
          out.push_back(button);
          break;
        }
  };
  for (GameObject* root : scene.roots()) forEachActive(*root, visit);
  return out;
}

Button* pressableCalling(const Scene& scene, std::string_view method, std::optional<int32_t> arg) {
  for (Button* b : buttonsCalling(scene, method, arg))
    if (b->enabled() && b->interactable && tapPoint(scene, *b)) return b;
  return nullptr;
}

std::optional<Vec2> tapPoint(const Scene& scene, const Button& button) {
  for (const UiElement& e : layoutUi(scene, kScreen)) {
    if (e.object != &button.gameObject()) continue;
    // Layout y grows upwards while taps count from the top, hence the flip: a rectangle of x
    // 600..680, y 100..140 gives (0.5, 0.833).
    Vec2 middle{(e.rect.x0 + e.rect.x1) / 2 / kScreen.x, 1.0f - (e.rect.y0 + e.rect.y1) / 2 / kScreen.y};
    if (tapAt(scene, middle, kScreen).button != &button) return std::nullopt;  // covered by something else
    return middle;
  }
  return std::nullopt;
}

bool tap(Engine& engine, Button& button) {
  Scene* scene = engine.scene();
  if (!scene) return false;
  std::optional<Vec2> at = tapPoint(*scene, button);
  if (!at) return false;
  Vec2 point = *at;
  // The step keeps the point, not the button, which may be gone by the time it runs; the scene
  // pointer is compared before it is used.
  engine.post("autoplay tap", [&engine, scene, point] {
    if (engine.scene() != scene) return;  // the touch was meant for a screen that has gone
    if (Button* b = tapAt(*scene, point, kScreen).button) b->press();
  });
  return true;
}

}  // namespace bs::autoplay
