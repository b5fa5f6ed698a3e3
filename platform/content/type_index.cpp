#include "platform/content/type_index.h"

#include <fmt/format.h>

#include <vector>

#include "platform/content/values.h"

namespace bs::content {

void TypeIndex::refresh() const {
  // Types may be added after the index was made (tests do); the registry only grows.
  const auto& types = registry_.types();
  for (; indexed_ < types.size(); ++indexed_) byName_.emplace(types[indexed_]->name, types[indexed_].get());
}

const TypeInfo* TypeIndex::find(std::string_view name) const {
  refresh();
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::string TypeIndex::unknown(std::string_view name) const {
  std::vector<std::string> names;
  for (const auto& t : registry_.types()) names.push_back(t->name);
  return fmt::format("unknown component type \"{}\"{}", name, suggestion(closest(name, names)));
}

}  // namespace bs::content
