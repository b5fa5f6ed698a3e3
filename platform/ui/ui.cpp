/*
 * Runs a button's handlers for a press, trying the refusals in a fixed order so that the first one
 * that applies becomes the result.
 */
#include "platform/ui/ui.h"

#include "platform/engine.h"

namespace bs {

const char* describe(PressResult r) {
  switch (r) {
    case PressResult::Ran: return "ran";
    case PressResult::Inactive: return "button is not active";
    case PressResult::NotInteractable: return "button is not interactable";
    case PressResult::Disabled: return "button component is disabled";
    case PressResult::TurnedAway: return "a replay is playing";
  }
  return "?";
}

PressResult Button::press() {
  if (!gameObject().activeInHierarchy()) return PressResult::Inactive;
  if (!enabled()) return PressResult::Disabled;
  if (!interactable) return PressResult::NotInteractable;
  // Asked last, so a press the button itself refuses never reaches admitInput.
  if (!engine().admitInput(*this, nullptr, 0)) return PressResult::TurnedAway;
  for (const HandlerBinding& b : onClick) {
    Component* target = b.target.get();
    // A dead binding is reported and skipped: the later ones still run and the press still counts
    // as Ran.
    if (!target || !b.method) {
      engine().reportStopped(*this, "onClick", "a binding to a component that is gone");
      continue;
    }
    engine().guard(*target, b.method->name, [&] { b.method->call(*target, b.argument); });
  }
  return PressResult::Ran;
}

}  // namespace bs
