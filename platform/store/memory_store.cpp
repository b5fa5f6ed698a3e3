/*
 * Keeps settings in a hash map; reading an unknown key yields 0 without inserting it.
 */
#include "platform/store/memory_store.h"

namespace bs {

int32_t MemoryStore::readInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryStore::writeInt(const std::string& key, int32_t value) { values_[key] = value; }

}  // namespace bs
