#include "app/web/tab_browser.h"

#include "app/web/page.h"

namespace bs::web {

// A tab opened without a way back to the game answers nothing, blocked or not: the page counts as opened.
bool TabBrowser::launch(const std::string& address) {
  bs_open_page(address.c_str());
  return true;
}

}  // namespace bs::web
