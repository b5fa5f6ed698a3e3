// A gameplay scene turns into the chosen mission: one mission group, one weapon and one fire-control set by the
// stored indices, whatever the scene made active; the interface and player come on at once or after the intro.
#include <optional>

#include "flow/progress_keys.h"
#include "mission_fixture.h"

namespace bs::test {
namespace {

// A test fills the arrays of a set-up component, calls play and step so that the component runs,
// and compares the activity of the groups with the expected list. Both helpers keep slot order, so
// position i of a result belongs to slot i of the array.
class SetupTest : public MissionTest {
 protected:
  // `count` groups under the component's array `field`, active as `initiallyActive` says; an empty slot where
  // `holes` has a true.
  std::vector<GameObject*> fill(Component& owner, const char* field, const std::vector<bool>& initiallyActive,
                                const std::vector<bool>& holes = {}) {
    std::vector<GameObject*> made;
    Array<Ref<GameObject>>& array = arrayField(owner, field);
    for (std::size_t i = 0; i < initiallyActive.size(); ++i) {
      bool hole = i < holes.size() && holes[i];
      GameObject& g = object(std::string(field) + std::to_string(i), nullptr, initiallyActive[i]);
      made.push_back(&g);
      // The object is made and returned even for a hole; only its slot stays empty. That keeps the
      // returned list in line with the slots and lets a test see that the unlinked object was left
      // alone.
      array.push_back(hole ? Ref<GameObject>() : Ref<GameObject>(g));
    }
    return made;
  }
  static std::vector<bool> activity(const std::vector<GameObject*>& objects) {
    std::vector<bool> out;
    for (GameObject* o : objects) out.push_back(o->activeSelf());
    return out;
  }
};

// The length of `before` sets how many groups the array gets, and `after` must be just as long,
// since the two lists are compared whole.
struct SelectionCase {
  const char* what;
  std::optional<int32_t> levelnumber;  // nullopt: never written
  std::vector<bool> before;
  std::vector<bool> after;
  bool reportsAnError;
};

// The two out-of-range rows end with every group off, not with the states from before: the set-up
// switches all groups off first and only then looks up the chosen one, where the bad index stops
// it. The fresh store shows that an index never written counts as 0.
const SelectionCase kSelectionCases[] = {
    {"index 3 of 5, several groups active before", 3, {true, true, false, true, true}, {false, false, false, true, false}, false},
    {"index 0 with everything off before", 0, {false, false, false}, {true, false, false}, false},
    {"index equal to the length", 5, {true, true, true, true, true}, {false, false, false, false, false}, true},
    {"negative index", -1, {true, false, true}, {false, false, false}, true},
    {"fresh store", std::nullopt, {false, true, true}, {true, false, false}, false},
};

TEST_F(SetupTest, BothMissionArraysKeepOnlyTheStoredGroupActive) {
  for (const char* type : {"Ingamelevel", "Ingamelevel2"}) {
    const char* field = std::string(type) == "Ingamelevel" ? "levels" : "levels2";
    for (const SelectionCase& c : kSelectionCases) {
      SCOPED_TRACE(std::string(type) + ": " + c.what);
      // The store is emptied for each row, or the row without an index would read the one written
      // by the row before.
      store = MemoryStore();
      if (c.levelnumber) store.writeInt(keys::kLevelNumber, *c.levelnumber);
      freshScene();
      Component& setup = add(object("Setup"), type);
      std::vector<GameObject*> groups = fill(setup, field, c.before);
      // The engine's count runs on across the rows, so each row is judged by the difference, one
      // stopped callback at most.
      std::size_t errorsBefore = engine.stoppedCallbacks();
      play();
      step();
      EXPECT_EQ(activity(groups), c.after);
      EXPECT_EQ(engine.stoppedCallbacks() - errorsBefore, c.reportsAnError ? 1u : 0u);
    }
  }
}

TEST_F(SetupTest, AnEmptyElementEndsTheSetUpWhereItIsMet) {
  store.writeInt(keys::kLevelNumber, 3);
  Component& setup = add(object("Setup"), "Ingamelevel");
  // Slot 2 is empty: slots 0 and 1 are switched off, slot 3 keeps its state and nothing is switched on.
  std::vector<GameObject*> groups = fill(setup, "levels", {true, true, false, true}, {false, false, true, false});
  play();
  step();
  // A complete selection of index 3 would leave the same activity, so the count of stopped
  // callbacks below is what shows that the set-up ended at the empty slot.
  EXPECT_EQ(activity(groups), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
}

// The weapon and the control set have separate keys and separate arrays on one component. Slot 2
// starts off in both while others start on, so the result cannot be left over from the scene.
TEST_F(SetupTest, TheChosenWeaponAndItsControlSetAreTheOnlyOnesActive) {
  store.writeInt(keys::kGunNumber, 2);
  store.writeInt(keys::kBtn, 2);
  Component& setup = add(object("Setup"), "Ingamegarage");
  std::vector<GameObject*> weapons = fill(setup, "levels", {true, true, false, true, true});
  std::vector<GameObject*> controls = fill(setup, "btn", {true, false, false, false, true});
  play();
  step();
  EXPECT_EQ(activity(weapons), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(activity(controls), (std::vector<bool>{false, false, true, false, false}));
}

// Neither key is written, so both read as 0. Slot 0 starts off and the others on, the reverse of
// what is expected, so each slot has to be changed.
TEST_F(SetupTest, AFreshStoreArmsWeaponZeroWithControlSetZero) {
  Component& setup = add(object("Setup"), "Ingamegarage");
  std::vector<GameObject*> weapons = fill(setup, "levels", {false, true, true});
  std::vector<GameObject*> controls = fill(setup, "btn", {false, true, true});
  play();
  step();
  EXPECT_EQ(activity(weapons), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(activity(controls), (std::vector<bool>{true, false, false}));
}

// Index 9 is past the three weapons, so the set-up stops after switching them off. The control
// sets come later in the same callback and are not reached, although their own index 1 is valid.
TEST_F(SetupTest, ABadWeaponIndexLeavesTheControlSetsAsTheSceneMadeThem) {
  store.writeInt(keys::kGunNumber, 9);
  store.writeInt(keys::kBtn, 1);
  Component& setup = add(object("Setup"), "Ingamegarage");
  std::vector<GameObject*> weapons = fill(setup, "levels", {true, false, true});
  std::vector<GameObject*> controls = fill(setup, "btn", {true, false, true});
  play();
  step();
  EXPECT_EQ(activity(weapons), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(activity(controls), (std::vector<bool>{true, false, true}));
}

// All three objects start off, so each one found active was switched on by the component.
TEST_F(SetupTest, WithoutAnIntroTheInterfaceControlsAndPlayerComeOnAtOnce) {
  GameObject& canvas = object("Canvas", nullptr, false);
  GameObject& controls = object("Controls", nullptr, false);
  GameObject& fps = object("FPSController", nullptr, false);
  Component& setup = add(object("Setup"), "allevel");
  refField(setup, "canv") = &canvas;
  refField(setup, "control") = &controls;
  refField(setup, "fps") = &fps;
  play();
  step();
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_TRUE(controls.activeSelf());
  EXPECT_TRUE(fps.activeSelf());
}

// The `control` field is left unset. The canvas is switched on before the component reaches it and
// the player would follow after it, so this pins the order canvas, controls, player.
TEST_F(SetupTest, AMissingControlsReferenceLeavesThePlayerOff) {
  GameObject& canvas = object("Canvas", nullptr, false);
  GameObject& fps = object("FPSController", nullptr, false);
  Component& setup = add(object("Setup"), "allevel");
  refField(setup, "canv") = &canvas;
  refField(setup, "fps") = &fps;
  play();
  step();
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(fps.activeSelf()) << "the player comes after the controls";
}

// Each test begins with the intro already started by SetUp, so the times it runs count from there.
class IntroTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    canvas = &object("Canvas", nullptr, false);
    fps = &object("FPSController", nullptr, false);
    intro = &object("Intro");
    countdown = &object("Countdown", nullptr, false);
    setup = &add(*intro, "lev1");
    // The local reference shadows the member pointer of the same name. `this->` is needed because
    // a plain `setup` in the initializer would already mean the new reference.
    Component& setup = *this->setup;
    refField(setup, "canv") = canvas;
    refField(setup, "fps") = fps;
    // The intro is also the object that carries the component, so the hand-over switches off the
    // component's own object.
    refField(setup, "anim") = intro;
    refField(setup, "countdown") = countdown;
    play();
    step();  // the intro starts
  }
  // This is not simply the opposite of missionShowing: each asks for all four states, so a
  // hand-over done by half satisfies neither.
  bool introShowing() const {
    return !canvas->activeSelf() && !fps->activeSelf() && intro->activeSelf() && !countdown->activeSelf();
  }
  // The countdown starts with the player's control.
  bool missionShowing() const {
    return canvas->activeSelf() && fps->activeSelf() && !intro->activeSelf() && countdown->activeSelf();
  }

  Component* setup = nullptr;
  GameObject* countdown = nullptr;
  GameObject* canvas = nullptr;
  GameObject* fps = nullptr;
  GameObject* intro = nullptr;
};

TEST_F(IntroTest, TheFirstMissionShowsItsIntroFor30Seconds) {
  // The checks at 29.5 s and 30.5 s bracket the hand-over at 30 s.
  run(29.5f);
  EXPECT_TRUE(introShowing());
  run(1.0f);
  EXPECT_TRUE(missionShowing());
}

TEST_F(IntroTest, APauseDuringTheIntroHoldsItBackByThePausesLength) {
  run(5.0f);
  engine.setTimeScale(0.0f);
  // These ten seconds must not count. On wall time the intro would end 15 s into the next run,
  // well before the check that it still shows.
  run(10.0f);
  engine.setTimeScale(1.0f);
  run(24.5f);  // 29.5 s of game time, 39.5 s of wall time
  EXPECT_TRUE(introShowing());
  run(1.0f);
  EXPECT_TRUE(missionShowing());
}

TEST_F(IntroTest, ATapHandsOverControlAtOnceAndTheIntrosEndIsDropped) {
  run(12.0f);
  ASSERT_TRUE(introShowing());
  setup->type().method("skip")->call(*setup, 0);
  EXPECT_TRUE(missionShowing()) << "the same hand-over as at 30 s";
  // The hand-over due at 30 s is a pending delayed call of `load`. The skip has to cancel it, or
  // it would run a second time in the middle of the mission.
  EXPECT_FALSE(setup->isInvoking("load")) << "nothing is left to hand over again";
}

}  // namespace
}  // namespace bs::test
