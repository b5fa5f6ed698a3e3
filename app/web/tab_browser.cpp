#include "app/web/tab_browser.h"

#include "app/web/page.h"

namespace bs::web {

void TabBrowser::launch(const std::string& address) { bs_open_page(address.c_str()); }

}  // namespace bs::web
