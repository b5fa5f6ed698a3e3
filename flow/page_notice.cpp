/*
 * Compares the browser's notice count with the last one seen; a change shows the latest text and
 * starts its four seconds again.
 */
#include "flow/page_notice.h"

#include "platform/browser/browser.h"
#include "platform/engine.h"

namespace bs {

void PageNotice::start() { seen_ = browser().notices(); }

void PageNotice::update() {
  if (shownFor_ >= 0 && (shownFor_ += engine().clock().unscaledDeltaTime) >= kShownSeconds) hide();
  if (browser().notices() == seen_) return;
  seen_ = browser().notices();
  message->text = browser().lastNotice();
  panel->setActive(true);
  shownFor_ = 0;
}

}  // namespace bs
