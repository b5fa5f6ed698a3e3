#pragma once
// The desktop's opener: hands a web address to the system's own program (xdg-open), which shows it in the user's
// browser. The address goes as one argument of the program, never through a shell, and nothing waits for it.
#include <string>

#include "platform/browser/browser.h"

namespace bs {

class SystemBrowser final : public Browser {
 public:
  // `opener` is looked up on PATH like a shell would, but no shell runs it.
  explicit SystemBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

 protected:
  bool launch(const std::string& address) override;

 private:
  std::string opener_;
};

}  // namespace bs
