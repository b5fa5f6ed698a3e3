#pragma once
// Personal bests on the screens (kept by the program, see platform/bests/personal_bests.h):
//  - MissionBests, on the level-selection screen: along the top of each mission's button that has a best, a line
//    with its score and the seconds it had left; a tap on that line watches the best run again;
//  - CompletionBest, on the completion screen: "NEW BEST" when the run just won beat the best before it, else the
//    best to beat; a tap on it watches the best run again.
// Where the program keeps no bests they show nothing.
#include <string>

#include "platform/bests/personal_bests.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

// "BEST 600  30 S": the score and the whole seconds left.
std::string bestLine(const ShownBest& best);
// "30 S": the whole seconds left, never below 0.
std::string secondsLeftLine(float timeLeft);

class MissionBests : public Component {
 public:
  void start() override;
  void watch(int32_t mission);
  static void describe(TypeBuilder<MissionBests>& t) { t.method("watch", &MissionBests::watch); }
};

class CompletionBest : public Component {
 public:
  Ref<Text> label;  // off until there is a best to tell of; a Button beside it on the same object watches it
  void update() override;
  void watch();
  static void describe(TypeBuilder<CompletionBest>& t) {
    t.field("label", &CompletionBest::label).method("watch", &CompletionBest::watch);
  }

 private:
  int mission_ = 0;
};

}  // namespace bs
