// Walking into the goal unlocks the next mission, keeps the score and loads the completion screen; the coded door
// freezes play behind its panel until the code is solved or the run given up. Projectiles touch neither.
#include "flow/progress_keys.h"
#include "mission_fixture.h"
#include "missions/door_code.h"
#include "platform/anim/animation.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Counts what enters a zone, so a test knows that a projectile really passed through it.
class EntryCounter : public Component {
 public:
  int entries = 0;
  void onTriggerEnter(Collider&) override { ++entries; }
};

class GoalTest : public MissionTest {
 protected:
  // The player's body stands 5 units before the zone at the origin and walks straight into it.
  GameObject& goalScene(const std::string& member) {
    add(object("Score"), "kills");
    zone(member, {0, 0, 0});
    GameObject& body = player({0, 0, -5});
    play();
    step();
    return body;
  }
  GameObject& shot(const std::string& tag, Vec3 at) {
    GameObject& tmpl = engine.templates().create("shot");
    tmpl.setTag(tag);
    tmpl.add<SphereCollider>().radius = 0.05f;
    tmpl.add<Rigidbody>().useGravity = false;
    return scene().instantiate(tmpl, at, Quat::identity());
  }
};

struct GoalCase {
  const char* member;
  std::map<std::string, int32_t> before;
  int32_t score;
  std::map<std::string, int32_t> after;
};

const GoalCase kGoalCases[] = {
    {"Finish1", {}, 150, {{"lev2", 2}, {"totalscore", 150}}},
    {"Finish5", {{"lev6", 6}, {"totalscore", 900}}, 50, {{"lev6", 6}, {"totalscore", 50}}},
    {"Finish29", {}, 0, {{"lev30", 30}, {"totalscore", 0}}},
    {"Finish30", {{"totalscore", 400}}, 1200, {{"totalscore", 1200}}},
};

TEST_F(GoalTest, WalkingIntoTheGoalUnlocksTheNextMissionKeepsTheScoreAndCompletes) {
  for (const GoalCase& c : kGoalCases) {
    SCOPED_TRACE(c.member);
    store = MemoryStore();
    for (const auto& [key, value] : c.before) store.writeInt(key, value);
    loads.clear();
    freshScene();
    GameObject& body = goalScene(c.member);
    kills::score = c.score;  // the kills of the mission so far
    walk(body, {0, 0, 2}, 10);
    EXPECT_TRUE(loads.empty()) << "not there yet";
    EXPECT_EQ(storeContents(), c.before);
    walk(body, {0, 0, 3}, 15);
    EXPECT_EQ(storeContents(), c.after);
    EXPECT_EQ(loads, std::vector<std::string>{"GameComplete"});
  }
}

TEST_F(GoalTest, TwoKillsInASceneThatStartedAtZeroBankOneHundred) {
  kills::score = 700;  // left over from the mission before
  GameObject& body = goalScene("Finish3");
  kills::countKill();
  kills::countKill();
  walk(body, {0, 0, 5});
  EXPECT_EQ(store.readInt(keys::kTotalScore), 100);
  EXPECT_EQ(store.readInt("lev4"), 4);
}

TEST_F(GoalTest, ProjectilesPassThroughTheGoalAndTheDoor) {
  for (const char* tag : {"Bullet", "Bullet2", "Bullet3", "Bullet4", "Bullet5", "enebullet"}) {
    SCOPED_TRACE(tag);
    store = MemoryStore();
    loads.clear();
    freshScene();
    Component& goal = zone("Finish7", {0, 0, 5});
    EntryCounter& goalEntries = goal.gameObject().add<EntryCounter>();
    GameObject& panel = object("CodePanel", nullptr, false);
    Component& door = zone("FinishDoor", {0, 0, 10});
    refField(door, "code") = &panel;
    EntryCounter& doorEntries = door.gameObject().add<EntryCounter>();
    play();
    step();
    shot(tag, {0, 0, 0}).get<Rigidbody>()->addForce({0, 0, 2000});  // 40 units a second along z
    run(1.0f);
    ASSERT_EQ(goalEntries.entries, 1);
    ASSERT_EQ(doorEntries.entries, 1);
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
  }
}

// A door zone 3 units ahead of the player, and its panel: stage `one` showing, a button for each handler.
class DoorTest : public GoalTest {
 protected:
  void SetUp() override {
    GoalTest::SetUp();
    panel = &object("CodePanel", nullptr, false);
    for (const char* name : {"one", "two", "three", "four"}) stages.push_back(&object(name, panel, name == std::string("one")));
    solved = &object("Final", nullptr, false);
    GameObject& doorModel = object("Door");
    doorAnimator = &doorModel.add<Animator>();
    doorAnimator->setEnabled(false);

    code = &add<Code>(*panel, "Code");
    code->final = solved;
    code->codei = panel;
    code->door = doorAnimator;
    code->one = stages[0];
    code->two = stages[1];
    code->three = stages[2];
    code->four = stages[3];
    for (const char* handler : {"w", "a", "r", "s", "over"}) {
      Button& b = object(std::string("button_") + handler, panel).add<Button>();
      b.onClick.push_back({Ref<Component>(code), code->type().method(handler), 0});
      buttons[handler] = &b;
    }
    refField(zone("FinishDoor", {0, 0, 0}), "code") = panel;
    body = &player({0, 0, -3});
    play();
    step();
  }
  // A finger on the button: it runs in the next frame's input step, whatever the time scale.
  void press(const std::string& handler) {
    engine.post("press " + handler, [this, handler] { buttons[handler]->press(); });
    step();
  }
  std::vector<bool> stagesShowing() const {
    std::vector<bool> out;
    for (GameObject* s : stages) out.push_back(s->activeSelf());
    return out;
  }

  GameObject* panel = nullptr;
  std::vector<GameObject*> stages;
  GameObject* solved = nullptr;
  Animator* doorAnimator = nullptr;
  Code* code = nullptr;
  std::map<std::string, Button*> buttons;
  GameObject* body = nullptr;
};

TEST_F(DoorTest, TheDoorZoneFreezesPlayAndTheCodeWalksThroughItsStagesToTheOpenDoor) {
  walk(*body, {0, 0, 3});
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0f);

  struct Press {
    const char* handler;
    std::vector<bool> stages;
  };
  for (const Press& p : {Press{"w", {false, true, false, false}}, Press{"a", {false, false, true, false}},
                         Press{"r", {false, false, false, true}}}) {
    SCOPED_TRACE(p.handler);
    press(p.handler);
    EXPECT_EQ(stagesShowing(), p.stages);
    EXPECT_EQ(engine.timeScale(), 0.0f) << "still frozen";
  }
  EXPECT_FALSE(doorAnimator->playing());

  press("s");
  EXPECT_TRUE(solved->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  step();
  EXPECT_TRUE(doorAnimator->playing());
  EXPECT_EQ(stagesShowing(), (std::vector<bool>{false, false, false, true})) << "nothing resets the stages";
  EXPECT_TRUE(loads.empty());
}

TEST_F(DoorTest, GivingUpAtAnyStageEndsTheRunAtNormalSpeed) {
  const std::vector<std::string> walkThrough = {"w", "a", "r"};
  for (std::size_t stage = 0; stage <= walkThrough.size(); ++stage) {
    SCOPED_TRACE("after " + std::to_string(stage) + " presses");
    loads.clear();
    engine.setTimeScale(0.0f);  // as the door zone left it
    panel->setActive(true);
    for (std::size_t i = 0; i < stage; ++i) press(walkThrough[i]);
    press("over");
    EXPECT_EQ(loads, std::vector<std::string>{"GameOver"});
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(doorAnimator->enabled());
    stages[0]->setActive(true);
    for (GameObject* s : {stages[1], stages[2], stages[3]}) s->setActive(false);
  }
}

// The zone asks once: coming back through the opened door leaves play running and the panel away.
TEST_F(DoorTest, ComingBackAfterTheCodeAsksNothingAgain) {
  walk(*body, {0, 0, 3});
  for (const char* handler : {"w", "a", "r", "s"}) press(handler);
  ASSERT_EQ(engine.timeScale(), 1.0f);
  walk(*body, {0, 0, -4});
  walk(*body, {0, 0, 4});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(stagesShowing(), (std::vector<bool>{false, false, false, true})) << "as the code left them";
}

TEST_F(DoorTest, ASolvedCodeWithoutItsDoorStaysFrozen) {
  code->door = nullptr;
  walk(*body, {0, 0, 3});
  press("s");
  EXPECT_TRUE(solved->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0f) << "the time scale comes back only as the last step";
}

}  // namespace
}  // namespace bs::test
