/*
 * Turns the page's JSON snapshot into control settings and hands settings back to the page as one
 * formatted text.
 */
#include "app/web/page_controls.h"

#include <nlohmann/json.hpp>

#include "app/settings/controls.h"
#include "app/web/page.h"
#include "platform/log/log.h"

namespace bs::web {

ControlSettings readPageControls() {
  // With exceptions off, malformed JSON parses to a discarded value, which is no object and so
  // gives default settings; a missing key reads as null.
  nlohmann::json snapshot = nlohmann::json::parse(takePageString(bs_controls_snapshot()), nullptr, false);
  if (!snapshot.is_object()) return {};
  for (const auto& line : snapshot["lines"])
    if (line.is_string()) log().write(line.get<std::string>());
  const nlohmann::json& text = snapshot["text"];
  if (!text.is_string()) return {};
  std::string name = snapshot["name"].is_string() ? snapshot["name"].get<std::string>() : "controls";
  return parseControls(text.get<std::string>(), name);
}

void writePageControls(const ControlSettings& controls) { bs_controls_put(formatControls(controls).c_str()); }

}  // namespace bs::web
