/*
 * Switches scene objects on and off when a gameplay scene starts, either from an index in the
 * settings store or from fixed fields. Only lev1 waits, and its timer and skip() both end in
 * load().
 */
#include "flow/mission_setup.h"

#include "flow/progress_keys.h"
#include "platform/store/store.h"

namespace bs {

void activateStoredChoice(Array<Ref<GameObject>>& group, const char* indexKey, Store& store) {
  for (Ref<GameObject>& element : group) element->setActive(false);
  int32_t index = store.readInt(indexKey);
  group[index]->setActive(true);
}

void Ingamelevel::start() { activateStoredChoice(levels, keys::kLevelNumber, store()); }

void Ingamelevel2::start() { activateStoredChoice(levels2, keys::kLevelNumber, store()); }

void Ingamegarage::start() {
  activateStoredChoice(levels, keys::kGunNumber, store());
  activateStoredChoice(btn, keys::kBtn, store());
}

void allevel::start() {
  canv->setActive(true);
  control->setActive(true);
  fps->setActive(true);
}

void lev1::start() { invoke("load", kIntroSeconds); }

// The pending call is dropped first; otherwise load() would run a second time when the 30 s are
// up.
void lev1::skip() {
  cancelInvoke("load");
  load();
}

void lev1::load() {
  canv->setActive(true);
  fps->setActive(true);
  anim->setActive(false);
  countdown->setActive(true);
}

}  // namespace bs
