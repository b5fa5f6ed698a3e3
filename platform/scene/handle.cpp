#include "platform/scene/handle.h"

namespace bs {

HandleId HandleTable::acquire(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void HandleTable::release(HandleId id) {
  if (lookup(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  // Skip 0 on wrap-around so a default handle never matches a slot.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace bs
