#pragma once
// Content names of the registered component types, looked up by hash instead of a walk over the registry.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/game_object.h"

namespace bs::content {

class TypeIndex {
 public:
  explicit TypeIndex(const TypeRegistry& registry) : registry_(registry) {}
  const TypeInfo* find(std::string_view name) const;
  // "unknown component type "Txt" (did you mean "Text"?)"
  std::string unknown(std::string_view name) const;

 private:
  void refresh() const;
  const TypeRegistry& registry_;
  mutable std::unordered_map<std::string, const TypeInfo*> byName_;
  mutable std::size_t indexed_ = 0;
};

}  // namespace bs::content
