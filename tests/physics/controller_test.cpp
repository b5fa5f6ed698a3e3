#include <gtest/gtest.h>

#include "helpers.h"

namespace bs::physics {
namespace {

using test::addBox;
using test::eventsOf;

// A player of the usual size standing on a wide floor whose top is y = 0; its position is at its feet.
struct ControllerWorld : testing::Test {
  World w;
  ColliderId floor = addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50});
  ColliderId player;
  float dt = 0.02f;

  void SetUp() override {
    ControllerDesc d;
    d.position = {0, 0.05f, 0};
    d.center = {0, 1, 0};
    player = w.addController(d);
    settle();
  }
  void settle() {
    // Gravity acts in simpleMove even at zero velocity, so these calls bring the player down from
    // 0.05 to its resting height of 0.02.
    for (int i = 0; i < 10; ++i) w.simpleMove(player, {}, dt);
    w.takeEvents();
  }
  Vec3 feet() const { return w.pose(player).position; }
  // Walks at `velocity` for `frames` frames, stepping the world after each as the game does.
  std::vector<Event> walk(Vec3 velocity, int frames) {
    std::vector<Event> events;
    for (int i = 0; i < frames; ++i) {
      w.simpleMove(player, velocity, dt);
      w.step();
      // Taken each frame and appended, so the result keeps frame order and the queue is empty when
      // the walk ends.
      for (Event& e : w.takeEvents()) events.push_back(e);
    }
    return events;
  }
};

TEST_F(ControllerWorld, StandsOnTheFloorAtItsSkinWidth) {
  EXPECT_TRUE(w.isGrounded(player));
  EXPECT_NEAR(feet().y, 0.02f, 2e-3f);
}

TEST_F(ControllerWorld, SlidesAlongAWallItWalksIntoAtAnAngle) {
  ColliderId wall = addBox(w, {2.5f, 2, 0}, {0.5f, 2, 20});  // its face is the plane x = 2
  auto events = walk({3, 0, 3}, 50);                         // one second, 45 degrees into the wall
  EXPECT_NEAR(feet().x, 2 - 0.5f - 0.02f, 5e-3f);
  // 50 frames of 0.02 at a z speed of 3 cover 3.0, so 2.9 allows only a slight loss to the wall.
  EXPECT_GT(feet().z, 2.9f) << "sliding keeps the speed along the wall";
  EXPECT_NEAR(feet().y, 0.02f, 2e-3f);
  auto hits = eventsOf<ControllerHit>(events);
  bool hitWall = std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) {
    // The player is on the wall's -x side, so the normal points to -x and normal.x + 1 is close to
    // zero.
    return h.other == wall && h.controller == player && std::fabs(h.normal.x + 1) < 1e-3f;
  });
  EXPECT_TRUE(hitWall);
}

struct ObstacleCase {
  const char* name;
  float height;  // of a block whose near face is the plane x = 1
  bool climbs;
};

TEST_F(ControllerWorld, ClimbsAStepUpToItsStepOffsetAndNoHigher) {
  for (ObstacleCase c : {ObstacleCase{"kerb", 0.1f, true}, ObstacleCase{"stair", 0.25f, true},
                         ObstacleCase{"wall", 0.5f, false}, ObstacleCase{"crate", 1.0f, false}}) {
    SCOPED_TRACE(c.name);
    // The block reaches from x = 1 to 7, so a walk of 2 units ends on top of it and not beyond it.
    ColliderId block = addBox(w, {4, c.height / 2, 0}, {3, c.height / 2, 3});
    w.teleport(player, {0, 0.02f, 0});
    settle();
    walk({2, 0, 0}, 50);
    if (c.climbs) {
      EXPECT_GT(feet().x, 1.9f);
      EXPECT_NEAR(feet().y, c.height + 0.02f, 5e-3f);
      EXPECT_TRUE(w.isGrounded(player));
    } else {
      EXPECT_NEAR(feet().x, 1 - 0.5f - 0.02f, 5e-3f);
      EXPECT_NEAR(feet().y, 0.02f, 5e-3f);
    }
    w.remove(block);
  }
}

TEST_F(ControllerWorld, WalksUpAGentleSlopeButNotASteepOne) {
  for (float degrees : {30.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    // A wide plank tilted about z so that it rises along +x from near x = 1.
    Quat tilt = Quat::axisAngle(Vec3::forward(), degrees);
    Vec3 up = tilt * Vec3::up(), along = tilt * Vec3::right();
    // From (1, 0, 0) this goes half the length up the slope and half the thickness below it, so
    // the lower edge of the top face passes through (1, 0, 0) at both angles.
    Vec3 centre = Vec3{1, 0, 0} + along * 5 - up * 0.5f;
    ColliderId ramp = addBox(w, centre, {5, 0.5f, 3}, false, 0, tilt);
    w.teleport(player, {0, 0.02f, 0});
    settle();
    walk({2, 0, 0}, 50);
    if (degrees < 45)
      EXPECT_GT(feet().y, 0.4f) << "climbed";
    else
      EXPECT_LT(feet().y, 0.35f) << "held back";
    w.remove(ramp);
  }
}

TEST_F(ControllerWorld, EntersTheGoalZoneOnce) {
  // The zone spans x = 2.5 to 3.5 and the walk covers 4 units, so the player overlaps it for many
  // frames and must still report one entry.
  ColliderId goal = addBox(w, {3, 1, 0}, {0.5f, 1, 2}, true);
  auto events = walk({4, 0, 0}, 50);  // walks through it and out
  auto entries = eventsOf<TriggerEntry>(events);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, goal);
  EXPECT_EQ(entries[0].other, player);
  EXPECT_GT(feet().x, 3.9f) << "a trigger does not block";
  EXPECT_TRUE(eventsOf<ControllerHit>(events).size() > 0u) << "the floor it walks on";
  for (const auto& h : eventsOf<ControllerHit>(events)) EXPECT_NE(h.other, goal);
}

TEST_F(ControllerWorld, IsPlacedAtAStartPointAndFallsOntoTheGroundThere) {
  w.teleport(player, {10, 3, -4});
  // Compared exactly: teleport takes the position as given, without dropping it to the floor, and
  // the grounded state left by settling must be gone at once.
  EXPECT_EQ(feet(), (Vec3{10, 3, -4}));
  EXPECT_FALSE(w.isGrounded(player));
  // No step is taken here, so the fall comes from simpleMove alone.
  for (int i = 0; i < 100; ++i) w.simpleMove(player, {}, dt);
  EXPECT_TRUE(w.isGrounded(player));
  EXPECT_NEAR(feet().x, 10, 1e-4f);
  EXPECT_NEAR(feet().y, 0.02f, 2e-3f);
  EXPECT_NEAR(feet().z, -4, 1e-4f);
}

TEST_F(ControllerWorld, StopsUnderACeilingAndWalksOffALedge) {
  addBox(w, {0, 2.5f, 0}, {2, 0.2f, 2});  // a low ceiling, its underside at y = 2.3
  MoveResult up = w.move(player, {0, 1, 0});
  EXPECT_TRUE(up.flags & kCollidedAbove);
  // The body is 2 tall, so the head stops a skin below 2.3 and the feet at 0.28, short of the full
  // move of 1.
  EXPECT_NEAR(feet().y, 2.3f - 2 - 0.02f, 5e-3f);

  // The fixture's floor reaches 50 to each side, so this world has one that ends at x = 1, and 60
  // moves at speed 2 can cover 2.4.
  World ledge;
  addBox(ledge, {0, -0.5f, 0}, {1, 0.5f, 1});
  ControllerDesc d;
  d.center = {0, 1, 0};
  d.position = {0, 0.02f, 0};
  ColliderId p = ledge.addController(d);
  for (int i = 0; i < 60; ++i) ledge.simpleMove(p, {2, 0, 0}, dt);
  EXPECT_LT(ledge.pose(p).position.y, -1) << "it fell off the edge";
}

TEST_F(ControllerWorld, IsPushedOutOfAColliderPlacedOverIt) {
  ColliderId post = addBox(w, {0.3f, 1, 0}, {0.2f, 1, 0.2f});
  // The post's near face is x = 0.1, inside the player's radius of 0.5. A move of zero must still
  // resolve the overlap, pushing the feet back to about x = -0.4.
  w.move(player, {});
  EXPECT_LT(feet().x, 0.1f - 0.5f + 1e-3f);
  w.remove(post);
}

}  // namespace
}  // namespace bs::physics

namespace bs::physics {
namespace {

// A post for walkers only (a soldier's body): it stops the player and nothing else. A ball flies through it and on
// into a trigger behind it, a ray passes it, and nothing is reported of it.
struct WalkersOnlyPost : ControllerWorld {
  ColliderId post;
  void SetUp() override {
    ControllerWorld::SetUp();
    ColliderDesc d;
    d.shape = Capsule{0.4f, 1.8f};
    d.center = {0, 0.9f, 0};
    d.pose.position = {0, 0, 3};
    d.walkersOnly = true;
    post = w.add(d);
  }
};

TEST_F(WalkersOnlyPost, StopsThePlayerWalkingIntoIt) {
  walk({0, 0, 5}, 100);
  EXPECT_NEAR(feet().z, 3 - 0.4f - 0.5f, 0.05f) << "the two radii apart, before it";
}

TEST_F(WalkersOnlyPost, BallsRaysAndTriggersPassThrough) {
  ColliderId zone = test::addBox(w, {0, 1, 6}, {1, 1, 0.5f}, true);
  ColliderId ball = test::addBall(w, {0, 1, 1}, 0.1f, {0, 0, 40});
  std::vector<Event> events;
  for (int i = 0; i < 10; ++i) {
    w.step();
    for (Event& e : w.takeEvents()) events.push_back(e);
  }
  EXPECT_GT(w.pose(ball).position.z, 6.0f) << "the ball flew on";
  std::vector<TriggerEntry> entries = test::eventsOf<TriggerEntry>(events);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, zone);
  EXPECT_TRUE(test::eventsOf<Collision>(events).empty());
  std::optional<RayHit> ray = w.raycast({0, 1, 1}, {0, 0, 1});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider, zone);
}

}  // namespace
}  // namespace bs::physics
