/*
 * Keeps named getters and optional setters in two parallel vectors, so an index found by name in
 * one is valid in the other. Registering appends to both or overwrites both in place.
 */
#include "platform/content/statics.h"

namespace bs {

namespace {
// Built on the first call, so registrations that run during static initialisation in other source
// files find a constructed table.
std::vector<std::pair<std::string, StaticGetter>>& table() {
  static std::vector<std::pair<std::string, StaticGetter>> statics;
  return statics;
}
// Beside the getters, in the same order; an empty setter where there is none.
std::vector<StaticSetter>& setters() {
  static std::vector<StaticSetter> all;
  return all;
}
}  // namespace

void registerStatic(std::string name, StaticGetter getter, StaticSetter setter) {
  for (std::size_t i = 0; i < table().size(); ++i)
    if (table()[i].first == name) {
      table()[i].second = std::move(getter);
      setters()[i] = std::move(setter);
      return;
    }
  table().emplace_back(std::move(name), std::move(getter));
  setters().push_back(std::move(setter));
}

const std::vector<std::pair<std::string, StaticGetter>>& registeredStatics() { return table(); }

const StaticSetter* staticSetter(std::string_view name) {
  // Use the returned pointer before the next registration, which may move the setters.
  for (std::size_t i = 0; i < table().size(); ++i)
    if (table()[i].first == name) return setters()[i] ? &setters()[i] : nullptr;
  return nullptr;
}

}  // namespace bs
