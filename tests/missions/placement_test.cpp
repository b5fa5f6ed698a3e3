// Each mission starts with the player's body at its mission's point; mission 20 also takes its door away.
#include "flow/progress_keys.h"
#include "mission_fixture.h"
#include "missions/position.h"

namespace bs::test {
namespace {

class PlacementTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    body = &player({1, 2, 3});
    body->transform().setRotation(Quat::axisAngle(Vec3::up(), 30));
  }
  // Fps is filled in before play(), so that it is there when the member starts; it takes whatever
  // body points to at the time of this call.
  Component& member(const std::string& name, GameObject& group) {
    Component& c = add(group, name);
    refField(c, "Fps") = body;
    return c;
  }
  GameObject* body = nullptr;
};

struct Placement {
  int mission;
  Vec3 start;
};

// Written out from the level designers' table, one row from each stretch of it.
const Placement kSample[] = {
    {1, {360.4f, -279.49f, 329.8f}}, {2, {415.086f, -279.49f, 337.1887f}}, {8, {34, -29, 61}},
    {10, {5, -10, -3}},  {12, {32, -19, -25}}, {16, {51, -9, -100}},  {18, {-51, -9, 25}},
    {20, {82, -19, -25}}, {21, {423, -279.49f, 691}}, {30, {507, -279.49f, 414}},
};

TEST_F(PlacementTest, EachMemberPutsThePlayerAtItsMissionsStartAndLeavesTheTurnAlone) {
  for (const Placement& p : kSample) {
    SCOPED_TRACE("Position" + std::to_string(p.mission));
    // The new scene replaces the one SetUp filled, so the player must be made again before
    // member() hands it on.
    freshScene();
    body = &player({1, 2, 3});
    body->transform().setRotation(Quat::axisAngle(Vec3::up(), 30));
    Component& c = member("Position" + std::to_string(p.mission), object("Mission"));
    // Without a door, mission 20's start-up is stopped part-way.
    if (p.mission == 20) refField(c, "door") = &object("Door");
    play();
    step();
    EXPECT_EQ(body->transform().position(), p.start);
    Quat turned = body->transform().rotation();
    Quat expected = Quat::axisAngle(Vec3::up(), 30);
    // A turn about the up axis has its non-zero parts in y and w, so those are compared, with room
    // for float rounding.
    EXPECT_NEAR(turned.y, expected.y, 1e-6f);
    EXPECT_NEAR(turned.w, expected.w, 1e-6f);
  }
}

TEST_F(PlacementTest, MissionTwentyPlacesThePlayerThenTakesItsDoorAway) {
  GameObject& door = object("Door");
  Component& c = member("Position20", object("Mission20"));
  refField(c, "door") = &door;
  play();
  step();
  EXPECT_EQ(body->transform().position(), (Vec3{82, -19, -25}));
  EXPECT_FALSE(door.activeSelf());
}

// The body is moved before the door is touched, so a missing door costs only the rest of that
// callback: the engine counts one stopped callback and the placement stands.
TEST_F(PlacementTest, MissionTwentyWithoutItsDoorStillPlacesThePlayer) {
  member("Position20", object("Mission20"));
  play();
  step();
  EXPECT_EQ(body->transform().position(), (Vec3{82, -19, -25}));
  EXPECT_EQ(engine.stoppedCallbacks(), 1u);
}

// Fps is left unset here. The start-up gets no further than the missing player, so the door stays,
// and the body, present in the scene but not wired to the member, does not move.
TEST_F(PlacementTest, MissionTwentyWithoutAPlayerKeepsItsDoor) {
  GameObject& door = object("Door");
  Component& c = add(object("Mission20"), "Position20");
  refField(c, "door") = &door;
  play();
  step();
  EXPECT_TRUE(door.activeSelf());
  EXPECT_EQ(body->transform().position(), (Vec3{1, 2, 3}));
}

// Three missions of the map near the origin, as a gameplay scene holds them: the groups start off and the set-up
// switches one on.
class ChosenMissionTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    door = &object("Door");
  }
  // The store must hold the level number before this is called. The number is an index into levels
  // and not a mission number: 0 picks mission 8, 1 picks 11 and 2 picks 20.
  void build() {
    Component& setup = add(object("Setup"), "Ingamelevel");
    Array<Ref<GameObject>>& levels = arrayField(setup, "levels");
    for (int mission : {8, 11, 20}) {
      GameObject& group = object("Mission" + std::to_string(mission), nullptr, false);
      levels.push_back(group);
      // Mission 11 has no Position type, so its group holds the goal zone alone.
      if (mission != 11) {
        Component& c = member("Position" + std::to_string(mission), group);
        if (mission == 20) refField(c, "door") = door;
      }
      // The goals sit at y = -100, far below the starts at -29 and -19, so placing the player
      // cannot set one off.
      zone("Finish" + std::to_string(mission), {0, -100, 0}, &group);
    }
    play();
    step();
  }
  GameObject* door = nullptr;
};

TEST_F(ChosenMissionTest, OnlyTheChosenMissionPlacesThePlayer) {
  store.writeInt(keys::kLevelNumber, 0);
  build();
  EXPECT_EQ(body->transform().position(), (Vec3{34, -29, 61}));
  EXPECT_TRUE(door->activeSelf()) << "mission 20's member never started";
}

TEST_F(ChosenMissionTest, AMissionWithoutAMemberKeepsTheScenesStartPoint) {
  store.writeInt(keys::kLevelNumber, 1);
  build();
  EXPECT_EQ(body->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(door->activeSelf());
}

TEST_F(ChosenMissionTest, SwitchingTheGroupOffAndOnDoesNotPlaceThePlayerAgain) {
  store.writeInt(keys::kLevelNumber, 2);
  build();
  EXPECT_EQ(body->transform().position(), (Vec3{82, -19, -25}));
  EXPECT_FALSE(door->activeSelf());
  // No member places the player here, so a second placement would show as a jump back to {82, -19,
  // -25}.
  body->transform().setPosition({5, 5, 5});
  GameObject& group = *scene().find("/Mission20");
  group.setActive(false);
  step();
  group.setActive(true);
  step();
  EXPECT_EQ(body->transform().position(), (Vec3{5, 5, 5}));
}

// Checks the registered types alone, without an engine or a scene. That no member has a per-frame
// update fits with placing the player once, at start-up, and leaving it free to move afterwards.
TEST(PlacementFamily, EveryMissionButElevenAndFifteenHasAMemberAndOnlyTwentyHasADoor) {
  TypeRegistry types;
  registerMissionTypes(types);
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    const TypeInfo* info = types.find("Position" + std::to_string(n));
    if (n == 11 || n == 15) {
      EXPECT_EQ(info, nullptr);
      continue;
    }
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& f : info->fields) fields.push_back(f.name);
    // The order counts in this comparison: door is listed before Fps.
    const std::vector<std::string> expected = n == 20 ? std::vector<std::string>{"door", "Fps"} : std::vector<std::string>{"Fps"};
    EXPECT_EQ(fields, expected);
    EXPECT_FALSE(info->hasUpdate);
  }
}

}  // namespace
}  // namespace bs::test
