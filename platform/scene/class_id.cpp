/*
 * Numbers classes 0, 1, 2 in order of first request, since the map's size is read before
 * inserting.
 */
#include "platform/scene/class_id.h"

#include <typeindex>
#include <unordered_map>

namespace bs {

uint32_t classIdOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> ids;
  auto [it, fresh] = ids.try_emplace(std::type_index(type), static_cast<uint32_t>(ids.size()));
  return it->second;
}

}  // namespace bs
