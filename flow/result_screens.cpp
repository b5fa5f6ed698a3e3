/*
 * Banks a completed mission's score and records how a lost one ended. Complete takes its total in
 * start(), which must run before update() writes it to the store.
 */
#include "flow/result_screens.h"

#include <string>

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "platform/browser/browser.h"
#include "platform/content/project.h"
#include "platform/scene/scene.h"

namespace bs {

void ResultScreen::fb() { browser().open(content::appSettings().socialPage); }

void Complete::start() { totalsum = bankedTotal(store()); }

void Complete::update() {
  // The same value every frame: the score is banked once per visit, however long the screen stays up.
  store().writeInt(keys::kGrandTotal, totalsum);
  total->text = std::to_string(saturatingAdd(store().readInt(keys::kTotalScore), kCompletionBonus));
  finalscore->text = std::to_string(store().readInt(keys::kGrandTotal));
}

void GameOver::end(Component& from, RunEnd why) {
  ended = why;
  // Taken before the load, so that again() goes back to the gameplay scene and not to this screen.
  lostIn = from.scene().name();
  from.loadScene("GameOver");
}

const char* GameOver::said(RunEnd why) {
  switch (why) {
    case RunEnd::TimeUp: return "Time ran out before you reached the goal.";
    case RunEnd::Killed: return "You were killed in action.";
    case RunEnd::GaveUp: return "You gave up the mission.";
  }
  // Reached only by a value outside the enum, as the switch covers all three.
  return "";
}

}  // namespace bs
