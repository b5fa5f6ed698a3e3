#pragma once
// The game's process-wide values (the running score, the kill count, the banked total, ...) by name, so the
// headless driver and bug reports can show them. Game code registers a getter once, beside the static it reads:
//   registerStatic("kills.score", [] { return kills::score; });
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bs {

using StaticGetter = std::function<int64_t()>;

// Registering a name again replaces its getter.
void registerStatic(std::string name, StaticGetter getter);
// In registration order.
const std::vector<std::pair<std::string, StaticGetter>>& registeredStatics();

}  // namespace bs
