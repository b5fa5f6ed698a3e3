/*
 * Splits the address's query at each '&' into name=value items and turns the ones it knows into a
 * PageOptions. Every field starts at its default and changes only when its item passes its own
 * check, so a malformed or out-of-range value leaves the option as it was. When a name comes
 * twice, the last valid item wins.
 */
#include "app/web/page_options.h"

#include <cstdlib>
#include <string>

namespace bs::web {

PageOptions parsePageOptions(std::string_view query) {
  PageOptions o;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view item = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    std::size_t eq = item.find('=');
    std::string_view name = item.substr(0, eq);
    // An owned copy, because the strto functions need a terminating null and a string_view into
    // the query has none.
    std::string value(eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1));
    char* rest = nullptr;
    if (name == "autoplay") o.autoplay = true;
    else if (name == "driver") o.driver = true;
    else if (name == "heaviest") o.heaviest = true;
    else if (name == "strict") o.strict = true;
    else if (name == "ads" && (value == "none" || value == "local")) o.ads = value;
    else if (name == "seed") {
      uint64_t seed = std::strtoull(value.c_str(), &rest, 10);
      if (!value.empty() && *rest == '\0') {
        o.seed = seed;
        o.seedGiven = true;
      }
    } else if (name == "last") {
      long last = std::strtol(value.c_str(), &rest, 10);
      // The whole value must be a number: "12x" leaves rest at the 'x' and is dropped. A number
      // too large for a long comes back as the largest long and fails the range.
      if (!value.empty() && *rest == '\0' && last >= 1 && last <= 30) o.lastMission = static_cast<int>(last);
    } else if (name == "scale") {
      double scale = std::strtod(value.c_str(), &rest);
      if (!value.empty() && *rest == '\0' && scale > 0 && scale <= 1) o.renderScale = scale;
    } else if (name == "dt") {
      float dt = std::strtof(value.c_str(), &rest);
      if (!value.empty() && *rest == '\0' && dt >= 1e-4f && dt <= 1.0f) o.dt = dt;  // as the command line takes it
    }
  }
  return o;
}

}  // namespace bs::web
