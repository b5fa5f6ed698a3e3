#pragma once
// The game's process-wide values (the running score, the kill count, the banked total, ...) by name, so the
// headless driver and bug reports can show them. Game code registers a getter once, beside the static it reads:
//   registerStatic("kills.score", [] { return kills::score; });
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bs {

using StaticGetter = std::function<int64_t()>;
using StaticSetter = std::function<void(int64_t)>;

// Registering a name again replaces its getter (and setter). A static with a setter can be put back to a value
// (a replay starts from the values its run started with); one without (a reference) cannot.
void registerStatic(std::string name, StaticGetter getter, StaticSetter setter = {});
// In registration order.
const std::vector<std::pair<std::string, StaticGetter>>& registeredStatics();
// The setter of `name`, or nullptr when it has none.
const StaticSetter* staticSetter(std::string_view name);

}  // namespace bs
