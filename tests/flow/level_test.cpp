// The level-selection screen: the rating prompt on visits 1, 4, 7 ..., one button per unlocked mission, and the
// launch of the chosen mission after the loading overlay.
#include <optional>

#include "flow/level.h"
#include "flow/progress_keys.h"
#include "flow_fixture.h"

namespace bs::test {
namespace {

// Opens the level selection over a prepared store and checks which missions it unlocks, which
// marks it shows, when the rating prompt appears and which scene each handler loads. The screen
// reads the mission keys when it starts, so they have to be in the store before open. Its buttons
// are built locked and its marks hidden, so whatever differs later is the screen's work. After
// that, handlers are pressed by name, and the overlay, the stored mission index and the recorded
// loads are followed along the game clock.
class LevelTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    build();
  }
  void build() {
    freshScene();
    level = &object("Level").add<Level>();
    level->rate = objectRef("Rate", false);
    level->loading = objectRef("Loading", false);
    // The table pairs each mission number with the Level field holding its button, so building and
    // checking go through the same list and no field has to be named here.
    for (const Level::MissionButton& b : Level::kMissionButtons)
      level->*b.button = &button("Mission" + std::to_string(b.mission), false);
    // Marks exist for all 30 missions, with mission n at index n - 1, although buttons are only
    // listed from mission 2 on.
    for (int n = 1; n <= 30; ++n) {
      level->locks.push_back(objectRef("Lock" + std::to_string(n), false));
      level->won.push_back(objectRef("Won" + std::to_string(n), false));
    }
  }
  // The missions, 1 to 30, whose mark of `marks` shows.
  static std::vector<int> marked(const Array<Ref<GameObject>>& marks) {
    std::vector<int> out;
    for (int n = 1; n <= 30; ++n)
      if (marks[n - 1]->activeSelf()) out.push_back(n);
    return out;
  }
  // Missions 2 to 30 whose buttons are interactable.
  std::vector<int> openMissions() const {
    std::vector<int> out;
    // A button can be empty, as in the test that clears `Level5`, so it is tested before it is
    // read.
    for (const Level::MissionButton& b : Level::kMissionButtons)
      if (Button* button = (level->*b.button).get(); button && button->interactable) out.push_back(b.mission);
    return out;
  }
  void open() {
    play();
    step();
  }
  // A fresh screen over a store holding just `keys`.
  void openWith(const std::map<std::string, int32_t>& keys) {
    // The store is emptied in place, because the engine keeps the address it got in SetUp. The
    // keys go in before the screen opens, since the unlock pass runs at its start.
    store = MemoryStore();
    for (const auto& [key, value] : keys) store.writeInt(key, value);
    build();
    open();
  }
  Level* level = nullptr;
};

// Both ends are included, and the result is in ascending order like the lists it is compared with.
std::vector<int> range(int from, int to, std::initializer_list<int> except = {}) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n)
    if (std::find(except.begin(), except.end(), n) == except.end()) out.push_back(n);
  return out;
}

struct UnlockCase {
  const char* what;
  std::map<std::string, int32_t> keys;
  std::vector<int> open;
};

std::map<std::string, int32_t> allUnlocked(std::initializer_list<int> except = {}) {
  std::map<std::string, int32_t> keys;
  for (int n : range(2, 30, except)) keys[keys::levelKey(n)] = n;
  return keys;
}

TEST_F(LevelTest, EveryMissionButtonOpensExactlyWhenItsKeyHoldsItsNumber) {
  // Only equality unlocks: `lev3` holding 30 and `lev6` holding 5 open nothing, while `lev9`
  // holding 9 does. Missions don't depend on each other either, so 12 opens without 11.
  const UnlockCase cases[] = {
      {"an empty store", {}, {}},
      {"every key set", allUnlocked(), range(2, 30)},
      {"all but mission 30", allUnlocked({30}), range(2, 29)},
      {"lev5 holding 7", {{"lev5", 7}}, {}},
      {"lev12 without lev11", {{"lev12", 12}}, {12}},
      {"bigger, negative and neighbouring values", {{"lev3", 30}, {"lev4", -4}, {"lev6", 5}, {"lev9", 9}}, {9}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    openWith(c.keys);
    EXPECT_EQ(openMissions(), c.open);
  }
}

TEST_F(LevelTest, NothingIsEverLockedByTheScreen) {
  // The store is empty, so the unlock pass has no reason to open mission 7. That it stays open
  // shows that the pass only ever switches buttons on.
  level->Level7->interactable = true;  // the scene's own choice
  open();
  EXPECT_EQ(openMissions(), std::vector<int>{7});
  EXPECT_EQ(marked(level->locks), range(2, 30, {7})) << "the lock follows the button";
}

// A locked button shows a lock; a mission whose goal has unlocked the next one shows it was won. Mission 30's goal
// leaves no key of its own, so it never shows as won.
TEST_F(LevelTest, LockedMissionsShowALockAndWonMissionsAMark) {
  struct Case {
    const char* what;
    std::map<std::string, int32_t> keys;
    std::vector<int> locked, won;
  };
  // Mission n counts as won when the key of mission n + 1 holds n + 1. So `lev2` to `lev5` mark
  // missions 1 to 4 and `lev9` marks mission 8, while mission 9 itself is merely unlocked.
  const Case cases[] = {
      {"an empty store", {}, range(2, 30), {}},
      {"missions 1 to 4 won, and 8", {{"lev2", 2}, {"lev3", 3}, {"lev4", 4}, {"lev5", 5}, {"lev9", 9}},
       range(6, 30, {9}), {1, 2, 3, 4, 8}},
      {"lev5 holding 7: mission 4 not won", {{"lev5", 7}}, range(2, 30), {}},
      {"every key set", allUnlocked(), {}, range(1, 29)},
      {"lev12 without lev11: 11 won, 10 not", {{"lev12", 12}}, range(2, 30, {12}), {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openWith(c.keys);
    EXPECT_EQ(marked(level->locks), c.locked);
    EXPECT_EQ(marked(level->won), c.won);
  }
}

TEST_F(LevelTest, TheUnlockPassEndsAtTheFirstButtonTheSceneLeftEmpty) {
  for (const auto& [key, value] : allUnlocked()) store.writeInt(key, value);
  // The pass goes up through the missions, so 2, 3 and 4 are open when it meets the empty field.
  // Missions 6 to 30 stay locked although their keys are set.
  level->Level5 = nullptr;
  open();
  EXPECT_EQ(openMissions(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
  EXPECT_EQ(store.readInt(keys::kRateUs), 1) << "the visit was counted before";
}

TEST_F(LevelTest, TheRatingPromptShowsOnVisitsOneFourSevenAndEveryVisitCounts) {
  // The prompt depends on the count before the visit: it shows when that is divisible by three,
  // with an absent key counting as 0. Negative counts follow the same rule, so -3 shows it and -2
  // doesn't.
  const std::pair<std::optional<int32_t>, bool> cases[] = {
      {std::nullopt, true}, {0, true}, {1, false}, {2, false}, {3, true}, {4, false}, {6, true}, {-3, true}, {-2, false},
  };
  for (const auto& [before, shows] : cases) {
    SCOPED_TRACE("rateus before the visit: " + (before ? std::to_string(*before) : std::string("absent")));
    store = MemoryStore();
    if (before) store.writeInt(keys::kRateUs, *before);
    build();
    open();
    EXPECT_EQ(level->rate->activeSelf(), shows);
    EXPECT_EQ(store.readInt(keys::kRateUs), before.value_or(0) + 1);
  }
}

TEST_F(LevelTest, FourVisitsOfAFreshInstallationShowThePromptOnTheFirstAndTheFourth) {
  std::vector<bool> shown;
  for (int visit = 1; visit <= 4; ++visit) {
    // Only the screen is rebuilt and the store keeps its count, so the fourth visit finds 3 there
    // and prompts again.
    build();
    open();
    shown.push_back(level->rate->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(store.readInt(keys::kRateUs), 4);
}

TEST_F(LevelTest, AMissionButtonStoresItsIndexAndLoadsItsSceneFiveSecondsLater) {
  for (const char* handler : {"level_start", "level_start2"}) {
    SCOPED_TRACE(handler);
    loads.clear();
    build();
    open();
    press(*level, handler, 12);
    EXPECT_EQ(store.readInt(keys::kLevelNumber), 12);
    EXPECT_TRUE(level->loading->activeSelf());
    double due = now() + 5.0;
    runUntilJustBefore(due);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(level->loading->activeSelf()) << "the overlay stays while the mission loads";
    step();
    EXPECT_EQ(loads, (std::vector<Load>{{std::string(handler) == "level_start" ? "GamePlay" : "GamePlay2", due}}));
  }
}

TEST_F(LevelTest, ASecondMissionPressWhileTheFirstLoadsIsIgnored) {
  // Otherwise the first press's scene would start with the second press's index: a mission nobody chose.
  open();
  press(*level, "level_start", 2);
  double due = now() + 5.0;
  run(2.0);
  press(*level, "level_start2", 5);
  press(*level, "level_start", 9);
  EXPECT_EQ(store.readInt(keys::kLevelNumber), 2);
  // This reaches eight seconds after the first press. A load started by the later presses would
  // have come at seven, so finding a single load proves they were ignored.
  run(6.0);
  EXPECT_EQ(loads, (std::vector<Load>{{"GamePlay", due}}));
  EXPECT_EQ(store.readInt(keys::kLevelNumber), 2);
}

TEST_F(LevelTest, TheDirectLoadsAndBack) {
  const std::pair<const char*, const char*> cases[] = {{"game1", "GamePlay"}, {"game2", "GamePlay2"}, {"back", "Garage"}};
  for (const auto& [handler, scene] : cases) {
    SCOPED_TRACE(handler);
    loads.clear();
    build();
    open();
    press(*level, handler);
    step();
    EXPECT_EQ(loads, (std::vector<Load>{{scene, now()}})) << "requested in the handler, applied at the frame's end";
  }
  // `level` still points to the screen of the last case, which is `back`, so this checks that
  // handler alone.
  EXPECT_TRUE(level->loading->activeSelf()) << "back shows the overlay after its request";
}

TEST_F(LevelTest, NextShowsTheOverlayForTwoPointOneSecondsOnly) {
  open();
  press(*level, "next");
  EXPECT_TRUE(level->loading->activeSelf());
  // 2.1 s is 134.4 frames, so the overlay is still there after 134 frames and goes on the 135th.
  runUntilJustBefore(now() + 2.1);
  EXPECT_TRUE(level->loading->activeSelf());
  step();
  EXPECT_FALSE(level->loading->activeSelf()) << "the screen is usable again";
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(store.readInt(keys::kLevelNumber), 0);
}

}  // namespace
}  // namespace bs::test
