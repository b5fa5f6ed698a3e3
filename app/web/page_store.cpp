#include "app/web/page_store.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/web/page.h"

namespace bs::web {

PageStore::PageStore() {
  // {"key": value, ...}: the page has already set aside anything that is not a 32-bit integer under a string key.
  nlohmann::json snapshot = nlohmann::json::parse(takePageString(bs_store_snapshot()), nullptr, false);
  if (!snapshot.is_object()) return;
  for (const auto& [key, value] : snapshot.items())
    if (value.is_number_integer()) values_[key] = value.get<int32_t>();
}

int32_t PageStore::readInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PageStore::writeInt(const std::string& key, int32_t value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  bs_store_put(key.c_str(), value);
}

}  // namespace bs::web
