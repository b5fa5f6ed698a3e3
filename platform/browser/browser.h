#pragma once
// Opening an external web page: the studio's pages and the store pages of its other games, whose addresses are
// app settings. Only http and https addresses are passed on; anything else (a file, a script, another app's
// scheme, a typo) is refused with a log line, whichever opener is installed.
#include <memory>
#include <string>
#include <string_view>

namespace bs {

// Whether `address` is an http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(std::string_view address);

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens `address` and returns true if it is a web address; otherwise logs the refusal and returns false.
  // Nothing waits for the page.
  bool open(const std::string& address);

 protected:
  // Called with web addresses only.
  virtual void launch(const std::string& address) = 0;
};

// Headless and in tests: the page is only written to the log, as "browser: open ADDRESS".
class LoggingBrowser final : public Browser {
 protected:
  void launch(const std::string& address) override;
};

// The opener the game uses; the logging one until the program installs another.
Browser& browser();
// Installs `opener`; nullptr goes back to the logging one.
void setBrowser(std::unique_ptr<Browser> opener);

}  // namespace bs
