// A newcomer is never lost. Every mission hands the player control facing the way on, the first doorway in the
// middle part of the view; the objective mark shows from that first frame and leads along the mission's own way:
// the next doorway, then the squad behind it, then the way out once it shows, always at a place the player can walk
// straight to, and at the edge of the view towards it when it is out of view.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/mission_setup.h"
#include "levels_fixture.h"
#include "missions/hud.h"
#include "missions/objective.h"
#include "platform/physics/scene/colliders.h"
#include "platform/render/camera.h"

namespace bs::test {
namespace {

constexpr float kDegrees = 57.2957795f;

// Whether anything solid and fixed (a wall, a floor, cover) lies on the straight line from `a` to `b`.
bool blocked(Scene& scene, Vec3 a, Vec3 b) {
  Vec3 way = b - a;
  float reach = length(way);
  Vec3 dir = way / reach;
  while (reach > 0) {
    RaycastHit hit;
    if (!raycast(scene, a, dir, hit, reach)) return false;
    if (hit.collider->isStatic && !hit.collider->isTrigger) return true;
    a = a + dir * (hit.distance + 0.05f);
    reach -= hit.distance + 0.05f;
  }
  return false;
}

class WayOn : public ::testing::TestWithParam<MissionSlot>, public ShippedGame {
 protected:
  // Starts the mission and hands the player control (mission 1's intro skipped, as a tap does).
  void takeControl(const MissionSlot& m) {
    startMission(m);
    if (m.mission == 1) group(1).transform().find("Rig")->get<lev1>()->skip();
    engine.frame(kDt);
    ASSERT_TRUE(at("/Player").activeInHierarchy());
  }
  Objective& objective(int mission) { return *group(mission).transform().find("Objective")->get<Objective>(); }
  // The middle of the doorway out of the start area on the start's side of the wall, from the two pieces of wall
  // on either side of it.
  Vec3 firstDoorway(int mission) {
    GameObject& ground = *group(mission).transform().find("Ground");
    auto piece = [&](const char* name) -> GameObject& { return *ground.transform().find(name); };
    GameObject& west = piece("Wall1W");
    GameObject& east = piece("Wall1E");
    float x0 = west.transform().position().x + west.get<BoxCollider>()->size.x / 2;
    float x1 = east.transform().position().x - east.get<BoxCollider>()->size.x / 2;
    float nearFace = west.transform().position().z - west.get<BoxCollider>()->size.z / 2;
    return {(x0 + x1) / 2, at("/Player/Head").transform().position().y, nearFace - 0.05f};
  }
};

TEST_P(WayOn, ControlStartsFacingTheFirstDoorway) {
  const MissionSlot& m = GetParam();
  takeControl(m);
  const Transform& eye = at("/Player/Head").transform();
  Vec3 doorway = firstDoorway(m.mission);
  Vec3 to = doorway - eye.position();
  float off = std::atan2(dot(to, eye.right()), dot(to, eye.forward())) * kDegrees;
  EXPECT_LE(std::fabs(off), 40.0f) << "degrees from the view's middle to the doorway";
  EXPECT_FALSE(blocked(scene(), eye.position(), doorway)) << "the doorway is in sight, not behind cover";
}

// From where the mission starts, each point of the mark's walk is in straight reach of the one before, and the way
// out of the last: a body half a metre wide walks the straight line between them at its middle and at its eyes.
TEST_P(WayOn, EveryPointOfTheMarksWalkIsInStraightReachOfTheOneBefore) {
  const MissionSlot& m = GetParam();
  takeControl(m);
  Objective& mark = objective(m.mission);
  // A coded door's leaf stands in its doorway until the code is in; the code takes it away.
  if (Ref<GameObject> lock = group(m.mission).transform().find("Lock")) lock->setActive(false);
  engine.frame(kDt);
  std::vector<Vec3> walk{at("/Player").transform().position()};
  for (int32_t i = 0; i < mark.legs.size(); ++i)
    if (mark.legs[i]->name().rfind("Way", 0) == 0 || mark.legs[i]->name() == "Goal")
      walk.push_back(mark.legs[i]->transform().position());
  ASSERT_GE(walk.size(), 4u) << "the start, a doorway's two sides, the way out";
  EXPECT_EQ(mark.legs[mark.legs.size() - 1]->name(), "Goal") << "the way out comes last";
  for (std::size_t k = 1; k < walk.size(); ++k) {
    Vec3 a = walk[k - 1], b = walk[k];
    Vec3 side = normalized(cross(b - a, Vec3::up())) * 0.5f;
    for (float up : {0.0f, 0.8f})
      for (Vec3 off : {Vec3{}, side, side * -1.0f}) {
        Vec3 lift{0, up, 0};
        EXPECT_FALSE(blocked(scene(), a + off + lift, b + off + lift))
            << "from point " << k - 1 << " to point " << k << ", " << up << " m up, " << length(off) << " m aside";
      }
  }
}

TEST_P(WayOn, TheMarkShowsFromTheFirstFrameOfControlOverTheFirstDoorway) {
  const MissionSlot& m = GetParam();
  takeControl(m);
  GameObject& marker = at("/Canvas/Hud/GoalMarker");
  ASSERT_TRUE(marker.activeInHierarchy());
  Objective& mark = objective(m.mission);
  EXPECT_EQ(mark.kind(), Objective::Kind::Walk);
  Vec3 way1 = mark.legs[0]->transform().position(), body = at("/Player").transform().position();
  EXPECT_EQ(mark.target(), way1);
  const std::string& words = marker.get<Text>()->text;
  EXPECT_EQ(words, Objective::label(Objective::Kind::Walk, std::hypot(way1.x - body.x, way1.z - body.z)))
      << "in view, so no arrow to turn by";
}

INSTANTIATE_TEST_SUITE_P(Missions, WayOn, ::testing::ValuesIn(allMissions()), missionName);

// Mission 2 walked leg by leg, the player set down where a player would walk.
class MarkAlongMissionTwo : public ::testing::Test, public ShippedGame {
 protected:
  void SetUp() override {
    startMission({2, "GamePlay", 1});
    makeUnkillable();
  }
  void makeUnkillable() {
    scene().forEachObject([](GameObject& o) {
      if (Ref<PlayerHealth> h = o.get<PlayerHealth>()) h->Playerhealth = 100001;
    });
  }
  Objective& mark() { return *at("/Missions/Mission2/Objective").get<Objective>(); }
  Vec3 way(int k) { return at("/Missions/Mission2/Objective/Way" + std::to_string(k)).transform().position(); }
  void standAt(Vec3 p) {
    at("/Player").transform().setPosition(p);
    run(0.1f);
  }
  void downSquad(const std::string& area) {
    for (GameObject* soldier : at("/Missions/Mission2/" + area + "/Squad1").transform().children())
      soldier->transform().find("Gun")->get<EnemyMultiShooter>()->Enemy = 0;
    run(0.1f);
  }
  std::string words() { return at("/Canvas/Hud/GoalMarker").get<Text>()->text; }
};

TEST_F(MarkAlongMissionTwo, LeadsThroughTheDoorwayThenToTheSquadThenOnThenOut) {
  EXPECT_EQ(mark().target(), way(1));
  standAt(way(1));
  EXPECT_EQ(mark().target(), way(2)) << "the doorway's far side";
  standAt(way(2));
  EXPECT_EQ(mark().kind(), Objective::Kind::Squad);
  EXPECT_EQ(words().find("SQUAD "), 0u) << words();
  downSquad("Area1");
  EXPECT_EQ(mark().kind(), Objective::Kind::Walk);
  EXPECT_EQ(mark().target(), way(3)) << "on to the next doorway";
  standAt(way(3));
  standAt(way(4));
  EXPECT_EQ(mark().kind(), Objective::Kind::Squad);
  downSquad("Area2");
  EXPECT_FALSE(mark().shown()) << "nothing to point at until the way out shows";
  at("/Missions/Mission2/Beacon").setActive(true);  // as the last kill shows it
  run(0.1f);
  EXPECT_EQ(mark().kind(), Objective::Kind::WayOut);
  EXPECT_EQ(mark().target(), at("/Missions/Mission2/Beacon/Goal").transform().position());
  EXPECT_NE(words().find("GOAL "), std::string::npos) << words();  // at the edge, with an arrow, when out of view
}

TEST_F(MarkAlongMissionTwo, ASquadLeftStandingIsWhereTheMarkSendsThePlayerBack) {
  standAt(way(3));
  EXPECT_EQ(mark().kind(), Objective::Kind::Squad) << "the first squad still stands";
  EXPECT_EQ(mark().current(), 2);
}

TEST_F(MarkAlongMissionTwo, NeverPointsThroughAWallButBackToTheDoorway) {
  standAt(way(1));
  ASSERT_EQ(mark().target(), way(2));
  // Along the wall beside the doorway: the far side is behind the wall from here.
  Vec3 beside = way(1) + Vec3{4.0f, 0, 0};
  standAt(beside);
  EXPECT_EQ(mark().target(), way(1)) << "back to the doorway's near side, in clear view";
  EXPECT_EQ(mark().kind(), Objective::Kind::Walk);
}

TEST_F(MarkAlongMissionTwo, OutOfViewTheMarkWaitsAtTheEdgeOnTheSideToTurnTo) {
  GameObject& marker = at("/Canvas/Hud/GoalMarker");
  RectTransform& place = *marker.get<RectTransform>();
  Transform& body = at("/Player").transform();
  Vec3 to = way(1) - body.position();
  float towards = std::atan2(to.x, to.z) * kDegrees;
  const std::pair<float, int> cases[] = {{towards, 0}, {towards + 90, -1}, {towards - 90, 1}, {towards + 180, 1}};
  for (const auto& [yaw, side] : cases) {
    body.setRotation(Quat::euler(0, yaw, 0));
    run(0.05f);
    SCOPED_TRACE("facing " + std::to_string(yaw - towards) + " degrees off");
    float edge = Hud::kReference.x / 2 - Hud::kMarkInset.x;
    if (side == 0) {
      EXPECT_NEAR(place.anchoredPosition.x, 0, 20) << "over the doorway, in the middle of the view";
      EXPECT_EQ(words().find_first_of("<>"), std::string::npos) << words();
    } else {
      EXPECT_FLOAT_EQ(place.anchoredPosition.x, side * edge);
      EXPECT_NE(words().find(side < 0 ? "< " : " >"), std::string::npos) << words();
    }
  }
}

}  // namespace
}  // namespace bs::test
