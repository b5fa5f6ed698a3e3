#pragma once
// Opening an external web page: the studio's pages and the store pages of its other games, whose addresses are
// app settings. Only http and https addresses are passed on; anything else (a file, a script, another app's
// scheme, a typo) is refused with a log line, whichever opener is installed. A page that cannot be opened, refused
// or because no opener could start, is counted with what the player is to be told, for the screen to show. While a
// replay plays (PagesHeld), a page its recorded taps ask for is not opened: the screen tells that the run opened
// one there, and the log names it.
#include <memory>
#include <string>
#include <string_view>

namespace bs {

// Whether `address` is an http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(std::string_view address);

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens `address` and returns true if it went to an opener; otherwise logs why, counts a problem and returns
  // false. Nothing waits for the page.
  bool open(const std::string& address);

  // How many pages could not be opened so far, and what the player is told about the last one.
  int problems() const { return problems_; }
  const std::string& lastProblem() const { return lastProblem_; }
  // What the screen tells of pages: how many notices so far (a page that could not be opened, or one a replay did
  // not open), and the words of the last.
  int notices() const { return notices_; }
  const std::string& lastNotice() const { return lastNotice_; }

 protected:
  // Called with web addresses only; false when no opener could be started.
  virtual bool launch(const std::string& address) = 0;

 private:
  void problem(std::string what);
  void notice(std::string words);
  int problems_ = 0;
  std::string lastProblem_;
  int notices_ = 0;
  std::string lastNotice_;
};

// While one lives (a replay playing), no opener is called: a watched run has no effect outside the game.
class PagesHeld {
 public:
  PagesHeld();
  ~PagesHeld();
  PagesHeld(const PagesHeld&) = delete;
  PagesHeld& operator=(const PagesHeld&) = delete;
};

// Headless and in tests: the page is only written to the log, as "browser: open ADDRESS".
class LoggingBrowser final : public Browser {
 protected:
  bool launch(const std::string& address) override;
};

// The opener the game uses; the logging one until the program installs another.
Browser& browser();
// Installs `opener`; nullptr goes back to the logging one.
void setBrowser(std::unique_ptr<Browser> opener);

}  // namespace bs
