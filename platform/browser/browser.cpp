/*
 * Decides whether a page request reaches an opener and records what the player is to be told.
 * Browser::open checks the address, then the replay hold, and calls launch only when both let the
 * request by. The hold count is shared by all browsers, while each keeps its own counts and latest
 * wording.
 */
#include "platform/browser/browser.h"

#include <fmt/format.h>

#include <cctype>

#include "platform/log/log.h"

namespace bs {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The address as it can stand in one log line: control characters show as \xNN.
std::string printable(std::string_view address) {
  std::string out;
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) out += fmt::format("\\x{:02x}", u);
    else out += c;
  }
  return out;
}

LoggingBrowser gLogging;
std::unique_ptr<Browser> gInstalled;
// A count rather than a flag, so overlapping holds last until the final one ends.
int gHeld = 0;  // the PagesHeld alive

}  // namespace

bool isWebAddress(std::string_view address) {
  std::size_t rest = startsWithNoCase(address, "https://") ? 8 : startsWithNoCase(address, "http://") ? 7 : 0;
  if (rest == 0 || rest == address.size() || address[rest] == '/') return false;  // no host
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Browser::open(const std::string& address) {
  if (!isWebAddress(address)) {
    log().write(fmt::format("browser: refused \"{}\": only http and https pages open", printable(address)));
    problem("This page's address is not a web page.");
    return false;
  }
  if (gHeld > 0) {
    log().write("browser: not opened, a replay is playing: " + address);
    notice("The run opened a web page here. A replay opens none.");
    return false;
  }
  if (launch(address)) return true;
  problem("No program on this device could open it.");
  return false;
}

void Browser::problem(std::string what) {
  ++problems_;
  // Must come before the move below, which gives up the contents of `what`.
  notice("The page could not be opened. " + what);
  lastProblem_ = std::move(what);
}

void Browser::notice(std::string words) {
  ++notices_;
  lastNotice_ = std::move(words);
}

PagesHeld::PagesHeld() { ++gHeld; }
PagesHeld::~PagesHeld() { --gHeld; }

bool LoggingBrowser::launch(const std::string& address) {
  log().write("browser: open " + address);
  return true;
}

Browser& browser() { return gInstalled ? *gInstalled : gLogging; }

void setBrowser(std::unique_ptr<Browser> opener) { gInstalled = std::move(opener); }

}  // namespace bs
