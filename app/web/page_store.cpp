#include "app/web/page_store.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/web/page.h"
#include "platform/log/log.h"

namespace bs::web {

PageStore::PageStore() {
  // The page has already set aside anything that is not a 32-bit integer under a string key.
  nlohmann::json snapshot = nlohmann::json::parse(takePageString(bs_store_snapshot()), nullptr, false);
  if (!snapshot.is_object()) return;
  for (const auto& [key, value] : snapshot["values"].items())
    if (value.is_number_integer()) values_[key] = value.get<int32_t>();
  // A damaged store put back, or storage refused, is in the game's log as the desktop's store writes it.
  for (const auto& line : snapshot["lines"])
    if (line.is_string()) log().write(line.get<std::string>());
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

// What the page's store says once the game runs (a write the browser refused).
extern "C" EMSCRIPTEN_KEEPALIVE void bs_store_log(const char* line) { bs::log().write(line); }
