#pragma once
// The level-selection screen: counts the visit for the rating prompt, opens the buttons of unlocked missions and
// launches the chosen mission in its gameplay scene after the loading overlay.
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

// The mission (1 to 30) a level-selection button starts, from its launch handler and the index it stores; 0 for
// a button that starts none.
int missionStartedBy(const Button& button);

class Level : public Component {
 public:
  Ref<GameObject> rate;  // the rating prompt
  // The buttons of missions 2 to 30; mission 1's is interactable by the scene.
  Ref<Button> Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9, Level10, Level11, Level12, Level13,
      Level14, Level15, Level16, Level17, Level18, Level19, Level20, Level21, Level22, Level23, Level24, Level25,
      Level26, Level27, Level28, Level29, Level30;
  Ref<GameObject> loading;  // the loading overlay
  // One of each per mission, 1 to 30 in order: the lock shown on a button that cannot be pressed, and the mark of
  // a mission won.
  Array<Ref<GameObject>> locks, won;

  static constexpr float kLaunchSeconds = 5.0f;
  static constexpr float kLaunchOverlaySeconds = 5.1f;
  static constexpr float kNextSeconds = 2.0f;
  static constexpr float kNextOverlaySeconds = 2.1f;

  void start() override;

  void level_start(int32_t a);
  void level_start2(int32_t b);
  void game1();
  void game2();
  void next();
  void back();

  // The mission buttons in mission order, with their field names.
  struct MissionButton {
    int mission;
    const char* field;
    Ref<Button> Level::*button;
  };
  static const MissionButton kMissionButtons[29];

  static void describe(TypeBuilder<Level>& t);

 private:
  void showMarks();
  void launch(int32_t levelnumber, const char* loader);
  bool launchPending() const;
  void loadingdeactive();
};

}  // namespace bs
