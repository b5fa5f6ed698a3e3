#include "flow/page_notice.h"

#include "platform/browser/browser.h"

namespace bs {

void PageNotice::start() { seen_ = browser().problems(); }

void PageNotice::update() {
  if (browser().problems() == seen_) return;
  seen_ = browser().problems();
  message->text = "The page could not be opened. " + browser().lastProblem();
  panel->setActive(true);
  cancelInvoke("hide");
  invoke("hide", kShownSeconds);
}

}  // namespace bs
