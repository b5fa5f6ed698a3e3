/*
 * Finds the first active "Pause" component in the scene and posts a call of its "pause" method,
 * returning false if there is none to call.
 */
#include "app/window/pause_hook.h"

#include "platform/engine.h"

namespace bs {

bool requestPause(Engine& engine) {
  const TypeInfo* type = engine.types().find("Pause");
  Scene* scene = engine.scene();
  if (!type || !scene) return false;
  const MethodInfo* pause = type->method("pause");
  if (!pause) return false;
  Component* found = nullptr;
  scene->forEachObject([&](GameObject& object) {
    if (found || !object.activeInHierarchy()) return;
    for (const auto& c : object.components())
      if (&c->type() == type) {
        found = c.get();
        return;
      }
  });
  if (!found) return false;
  // The call runs later, so a component gone by then is skipped.
  engine.post("Pause.pause", [&engine, target = Ref<Component>(found), pause] {
    if (Component* c = target.get()) engine.callHandler(*c, *pause, 0);
  });
  return true;
}

}  // namespace bs
