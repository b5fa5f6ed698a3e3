#include "platform/content/statics.h"

namespace bs {

namespace {
std::vector<std::pair<std::string, StaticGetter>>& table() {
  static std::vector<std::pair<std::string, StaticGetter>> statics;
  return statics;
}
}  // namespace

void registerStatic(std::string name, StaticGetter getter) {
  for (auto& [n, g] : table())
    if (n == name) {
      g = std::move(getter);
      return;
    }
  table().emplace_back(std::move(name), std::move(getter));
}

const std::vector<std::pair<std::string, StaticGetter>>& registeredStatics() { return table(); }

}  // namespace bs
