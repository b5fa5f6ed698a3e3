/*
 * Compares the browser's problem count with the last one seen on every update; a difference shows
 * the latest problem and starts the four seconds afresh.
 */
#include "flow/page_notice.h"

#include "platform/browser/browser.h"
#include "platform/engine.h"

namespace bs {

void PageNotice::start() { seen_ = browser().problems(); }

void PageNotice::update() {
  if (shownFor_ >= 0 && (shownFor_ += engine().clock().unscaledDeltaTime) >= kShownSeconds) hide();
  if (browser().problems() == seen_) return;
  seen_ = browser().problems();
  message->text = "The page could not be opened. " + browser().lastProblem();
  panel->setActive(true);
  shownFor_ = 0;
}

}  // namespace bs
