#include "flow/level.h"

#include "flow/progress.h"
#include "flow/progress_keys.h"

namespace bs {

int missionStartedBy(const Button& button) {
  for (const HandlerBinding& b : button.onClick)
    for (const keys::MissionScene& m : keys::kMissionScenes)
      if (b.method && b.method->name == m.launch) return keys::missionOf(m.scene, b.argument);
  return 0;
}

const Level::MissionButton Level::kMissionButtons[29] = {
    {2, "Level2", &Level::Level2},    {3, "Level3", &Level::Level3},    {4, "Level4", &Level::Level4},
    {5, "Level5", &Level::Level5},    {6, "Level6", &Level::Level6},    {7, "Level7", &Level::Level7},
    {8, "Level8", &Level::Level8},    {9, "Level9", &Level::Level9},    {10, "Level10", &Level::Level10},
    {11, "Level11", &Level::Level11}, {12, "Level12", &Level::Level12}, {13, "Level13", &Level::Level13},
    {14, "Level14", &Level::Level14}, {15, "Level15", &Level::Level15}, {16, "Level16", &Level::Level16},
    {17, "Level17", &Level::Level17}, {18, "Level18", &Level::Level18}, {19, "Level19", &Level::Level19},
    {20, "Level20", &Level::Level20}, {21, "Level21", &Level::Level21}, {22, "Level22", &Level::Level22},
    {23, "Level23", &Level::Level23}, {24, "Level24", &Level::Level24}, {25, "Level25", &Level::Level25},
    {26, "Level26", &Level::Level26}, {27, "Level27", &Level::Level27}, {28, "Level28", &Level::Level28},
    {29, "Level29", &Level::Level29}, {30, "Level30", &Level::Level30},
};

void Level::describe(TypeBuilder<Level>& t) {
  t.field("rate", &Level::rate);
  for (const MissionButton& b : kMissionButtons) t.field(b.field, b.button);
  t.field("loading", &Level::loading).field("locks", &Level::locks).field("won", &Level::won);
  t.method("level_start", &Level::level_start)
      .method("level_start2", &Level::level_start2)
      .method("game1", &Level::game1)
      .method("game2", &Level::game2)
      .method("next", &Level::next)
      .method("back", &Level::back)
      .method("loadingdeactive", &Level::loadingdeactive);
}

void Level::start() {
  int32_t visitsBefore = countOccasion(store(), keys::kRateUs);
  if (ratingPromptDue(visitsBefore)) rate->setActive(true);
  // Each mission by its own key; the pass ends at the first button the scene left empty.
  for (const MissionButton& b : kMissionButtons) {
    Button& button = *(this->*b.button);
    if (levelUnlocked(store(), b.mission)) button.interactable = true;
  }
  showMarks();
}

// A lock on every button the player cannot press, whichever made it so, and a mark on every mission won.
void Level::showMarks() {
  for (int n = 1; n <= keys::kLastLevel; ++n) {
    bool open = n < keys::kFirstLockedLevel || (this->*kMissionButtons[n - keys::kFirstLockedLevel].button)->interactable;
    locks[n - 1]->setActive(!open);
    won[n - 1]->setActive(levelWon(store(), n));
  }
}

void Level::level_start(int32_t a) { launch(a, "game1"); }

void Level::level_start2(int32_t b) { launch(b, "game2"); }

void Level::launch(int32_t levelnumber, const char* loader) {
  // The first choice stands until its scene loads: a second one would overwrite "Levelnumber" while the first
  // one's scene still loads, and that scene would start the wrong mission.
  if (launchPending()) return;
  store().writeInt(keys::kLevelNumber, levelnumber);
  invoke(loader, kLaunchSeconds);
  invoke("loadingdeactive", kLaunchOverlaySeconds);  // after the scene has changed: the overlay stays to the end
  loading->setActive(true);
}

bool Level::launchPending() const { return isInvoking("game1") || isInvoking("game2"); }

void Level::game1() { loadScene("GamePlay"); }

void Level::game2() { loadScene("GamePlay2"); }

void Level::next() {
  loading->setActive(true);
  invoke("screennext", kNextSeconds);  // no such screen: nothing happens
  invoke("loadingdeactive", kNextOverlaySeconds);
}

// The overlay goes again, so that pressing next never leaves the screen covered for good; while a mission loads
// it stays.
void Level::loadingdeactive() {
  if (!launchPending()) loading->setActive(false);
}

void Level::back() {
  loadScene("Garage");
  loading->setActive(true);
}

}  // namespace bs
