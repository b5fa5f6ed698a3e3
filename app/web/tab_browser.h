#pragma once
// In the browser a web page opens in a new tab; only http and https addresses get this far (see Browser).
#include "platform/browser/browser.h"

namespace bs::web {

class TabBrowser final : public Browser {
 protected:
  bool launch(const std::string& address) override;
};

}  // namespace bs::web
