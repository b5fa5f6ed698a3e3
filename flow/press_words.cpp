/*
 * Chooses the label's words once, on waking, by the device's touch flag.
 */
#include "flow/press_words.h"

#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace bs {

void PressWords::awake() { get<Text>()->text = engine().device().touch ? touch : click; }

}  // namespace bs
