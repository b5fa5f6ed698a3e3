// Delayed and repeating calls, routines and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Checks delayed calls, repeating calls and coroutine routines against the engine's clock, which
// run moves forward in frames. This component notes the game time of each call and adds up scaled
// movement, so a test can compare when things happened with when they were due. Calls are
// scheduled by the names registered in describe, while routines suspend on seconds() and are
// resumed by later frames. A time scale of zero holds all of these, but a button press still
// reaches its handler.
class Timed : public Component {
 public:
  std::vector<double> fires;
  std::vector<double> loads;
  float moved = 0;
  void Fire() { fires.push_back(time().time); }
  void load() { loads.push_back(time().time); }
  void stopFiring() { cancelInvoke("Fire"); }
  void update() override { moved += 2.0f * time().deltaTime; }
  static void describe(TypeBuilder<Timed>& t) {
    t.method("Fire", &Timed::Fire).method("load", &Timed::load).method("stopFiring", &Timed::stopFiring);
  }
};

using TimeTest = EngineTest;

TEST_F(TimeTest, RepeatingCallFiresFirstAfterItsDelayThenAtItsPeriod) {
  Timed& t = scene().create("Shooter").add<Timed>();
  t.invokeRepeating("Fire", 1.0f, 2.0f);
  // Ends between the fourth fire, due at 7 s, and a fifth at 9 s; a fire may come up to one 0.05 s
  // frame late.
  run(7.5f, 0.05f);
  ASSERT_EQ(t.fires.size(), 4u);
  double expected[] = {1.0, 3.0, 5.0, 7.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.fires[i], expected[i], 0.05 + 1e-6) << "fire " << i;
  // Never early: each fire is at the first frame at or after its due time.
  for (int i = 0; i < 4; ++i) EXPECT_GE(t.fires[i] + 1e-6, expected[i]);
}

TEST_F(TimeTest, CancelByNameStopsOnlyThatMethod) {
  Timed& t = scene().create("Shooter").add<Timed>();
  t.invokeRepeating("Fire", 0.5f, 0.5f);
  t.invoke("load", 2.0f);
  // Fire is due at 0.5 and 1.0 s, so it has run twice by the cancel at 1.2 s; load, due at 2.0 s,
  // must still come in the second run.
  run(1.2f);
  t.cancelInvoke("Fire");
  EXPECT_FALSE(t.isInvoking("Fire"));
  EXPECT_TRUE(t.isInvoking("load"));
  run(2.0f);
  EXPECT_EQ(t.fires.size(), 2u);
  EXPECT_EQ(t.loads.size(), 1u);
}

TEST_F(TimeTest, AMethodNameTheComponentLacksDoesNothing) {
  Timed& t = scene().create("Shooter").add<Timed>();
  t.invoke("fire", 0.1f);  // wrong case: not the same name
  t.invokeRepeating("NoSuchMethod", 0.1f, 0.1f);
  EXPECT_FALSE(t.isInvoking("fire"));
  run(1.0f);
  EXPECT_TRUE(t.fires.empty());
  EXPECT_TRUE(bs::log().lines().empty()) << "by design, not an error";
}

TEST_F(TimeTest, TimeScaleZeroStopsScaledMotionCallsAndWaitsButButtonsStillWork) {
  GameObject& o = scene().create("Pause");
  Timed& t = o.add<Timed>();
  Button& b = scene().create("Resume").add<Button>();
  b.onClick.push_back({Ref<Component>(&t), t.type().method("load"), 0});
  t.invoke("Fire", 0.5f);
  step();
  float movedBefore = t.moved;
  engine.setTimeScale(0);
  run(3.0f);
  // Exact equality holds because update still adds 2 * deltaTime, which is 0 at this scale.
  EXPECT_EQ(t.moved, movedBefore);
  EXPECT_TRUE(t.fires.empty());
  EXPECT_EQ(b.press(), PressResult::Ran);
  EXPECT_EQ(t.loads.size(), 1u);
  engine.setTimeScale(1);
  // The call kept the wait it had left: 0.5 s less the one frame before the pause, which 0.6 s
  // covers.
  run(0.6f);
  EXPECT_EQ(t.fires.size(), 1u);
  EXPECT_GT(t.moved, movedBefore);
}

TEST_F(TimeTest, TimeScaleAndMasterVolumeSurviveASceneLoad) {
  engine.setTimeScale(0);
  engine.setMasterVolume(0);
  engine.newScene("Other");
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_EQ(engine.masterVolume(), 0.0f);
}

class Typer : public Component {
 public:
  std::string shown;
  int steps = 0;
  // The text is taken by value so that the coroutine keeps its own copy across waits; a reference
  // to the caller's temporary would dangle after the first one. The loop includes i == size, so
  // "abc" shows "", "a", "ab" and "abc", with a wait after each.
  Routine reveal(std::string text) {
    for (std::size_t i = 0; i <= text.size(); ++i) {
      shown = text.substr(0, i);
      ++steps;
      co_await seconds(0.08f);
    }
  }
  // Uses an empty reference after a wait, so the failure happens when a frame resumes the routine
  // and not inside startRoutine.
  Routine careless() {
    co_await seconds(0.1f);
    Ref<GameObject> none;
    none->setActive(true);
    shown = "unreachable";
  }
};

TEST_F(TimeTest, RoutineRunsAtOnceToItsFirstWaitThenResumesAfterEachWait) {
  Typer& t = scene().create("Label").add<Typer>();
  t.startRoutine(t.reveal("abc"));
  EXPECT_EQ(t.shown, "");
  EXPECT_EQ(t.steps, 1);
  // The prefixes follow 0.08 s apart: "a" at about 0.08 s, "ab" at 0.16 s and "abc" at 0.24 s,
  // just inside the 0.25 s that the two runs add up to.
  run(0.1f, 0.01f);
  EXPECT_EQ(t.shown, "a");
  run(0.15f, 0.01f);
  EXPECT_EQ(t.shown, "abc");
}

TEST_F(TimeTest, RoutinesStoppedMidWaitNeverResume) {
  Typer& t = scene().create("Label").add<Typer>();
  t.startRoutine(t.reveal("abcdef"));
  run(0.1f, 0.01f);
  ASSERT_EQ(t.shown, "a");
  t.stopAllRoutines();
  run(1.0f, 0.01f);
  EXPECT_EQ(t.shown, "a");
  t.startRoutine(t.reveal("de"));  // a fresh start after the stop
  EXPECT_EQ(t.shown, "");
}

TEST_F(TimeTest, RoutineWaitsHoldWhileTheTimeScaleIsZero) {
  Typer& t = scene().create("Label").add<Typer>();
  t.startRoutine(t.reveal("abc"));
  engine.setTimeScale(0);
  run(2.0f);
  // The empty prefix was shown at the start, before the scale was set; with time running, the
  // whole text would be up after about 0.24 s.
  EXPECT_EQ(t.shown, "");
}

TEST_F(TimeTest, AMissingReferenceInsideARoutineEndsItWithOneLogLine) {
  Typer& t = scene().create("Label").add<Typer>();
  t.startRoutine(t.careless());
  run(0.5f);
  EXPECT_EQ(t.shown, "");
  ASSERT_EQ(bs::log().lines().size(), 1u);
  EXPECT_NE(bs::log().lines()[0].find("routine"), std::string::npos);
}

TEST_F(TimeTest, AThousandPendingCallsFireInDueOrderTiesInScheduleOrder) {
  struct Recorder : Component {
    // Points at the test's own vector and is used without a null check, so it must be set before
    // the call can fire.
    std::vector<int>* order = nullptr;
    int id = 0;
    void call() { order->push_back(id); }
    static void describe(TypeBuilder<Recorder>& t) { t.method("call", &Recorder::call); }
  };
  std::vector<int> order;
  for (int i = 0; i < 1000; ++i) {
    Recorder& r = scene().create("R").add<Recorder>();
    r.order = &order;
    r.id = i;
    // Integer division makes the groups: ids 990 to 999 give 0 and are due at 1.00 s, ids 0 to 9
    // give 99 and are due at 1.99 s. Later groups thus fire first, while ids rise within a group,
    // so neither creation order nor its reverse would pass.
    r.invoke("call", 1.0f + static_cast<float>((999 - i) / 10) * 0.01f);  // groups of ten share a due time
  }
  run(0.9f);
  EXPECT_TRUE(order.empty());
  run(2.0f);
  ASSERT_EQ(order.size(), 1000u);
  for (int k = 1; k < 1000; ++k) {
    int a = order[k - 1], b = order[k];
    int ga = (999 - a) / 10, gb = (999 - b) / 10;
    ASSERT_TRUE(ga < gb || (ga == gb && a < b)) << "at " << k;
  }
}

}  // namespace
}  // namespace bs::test
