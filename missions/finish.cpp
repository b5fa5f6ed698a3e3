#include "missions/finish.h"

#include "flow/progress.h"
#include "flow/progress_keys.h"
#include "missions/kills.h"
#include "missions/mission_tally.h"
#include "missions/stars.h"

namespace bs {

void Finish::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  // Written again on every completion, whatever the key held before.
  if (row_->unlocks != 0) unlockLevel(store(), row_->unlocks);
  store().writeInt(keys::kTotalScore, kills::score);
  MissionTally::win(row_->mission);
  judgeStars(store());
  loadScene("GameComplete");
}

}  // namespace bs
