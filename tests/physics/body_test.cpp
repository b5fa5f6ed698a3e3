/*
 * Checks how a World moves bodies and what it reports when they meet walls, triggers, character
 * controllers and each other. A collider without a body is static; one with a body is swept along
 * its path in each step, so thin obstacles are met between two positions. Contacts and trigger
 * entries queue up over any number of steps until takeEvents or dispatchEvents hands them out,
 * which is why many tests step several times and read the queue once. The expected numbers follow
 * from a fixed step of 0.02 s: a speed of 120 covers 2.4 units per step.
 */
#include <gtest/gtest.h>

#include "helpers.h"

namespace bs::physics {
namespace {

using test::addBall;
using test::addBox;
using test::addSphere;
using test::eventsOf;

// A projectile of radius 0.1 flying along +x at each speed, from 20 start phases spread over one step's travel,
// towards a wall 0.1 thick or a trigger 0.1 wide: every single run must meet it.
struct TunnelCase {
  float speed;
  int phase;
};

// Three speeds with 20 phases each give 60 runs, and each run gets a world of its own.
std::vector<TunnelCase> tunnelCases() {
  std::vector<TunnelCase> cases;
  for (float speed : {30.0f, 60.0f, 120.0f})
    for (int phase = 0; phase < 20; ++phase) cases.push_back({speed, phase});
  return cases;
}

// The phase shifts the start by a twentieth of one step's travel. At speed 120 that is 0.12, so
// the starts run from -6 to -3.72 and the step ends fall at different places around the obstacle.
float startX(const TunnelCase& c, float step) { return -6.0f + c.speed * step * static_cast<float>(c.phase) / 20; }

TEST(Projectile, NeverPassesThroughAThinWall) {
  for (const TunnelCase& c : tunnelCases()) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " phase " << c.phase);
    World w;
    ColliderId wall = addBox(w, {0, 0, 0}, {0.05f, 2, 2});
    ColliderId ball = addBall(w, {startX(c, w.settings().fixedStep), 0.3f, -0.2f}, 0.1f, {c.speed, 0, 0});
    std::vector<Event> events;
    // Fifty steps are one second, enough for the slowest ball to cover 30 units, far more than the
    // 6 to the wall.
    for (int i = 0; i < 50; ++i) {
      w.step();
      for (Event& e : w.takeEvents()) events.push_back(e);
    }
    auto hits = eventsOf<Collision>(events);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, ball);
    EXPECT_EQ(hits[0].other, wall);
    // The normal points from the wall back towards the ball, and the contact point lies on the
    // wall's near face at x = -0.05.
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-5f);
    EXPECT_NEAR(hits[0].point.x, -0.05f, 1e-4f);
    // The relative velocity is the one before the impact; the ball's own velocity along x is
    // already zero by now.
    EXPECT_NEAR(hits[0].relativeVelocity.x, c.speed, 1e-3f);
    // The centre may come no nearer than half the wall's thickness plus the radius, 0.05 + 0.1 =
    // 0.15.
    EXPECT_LE(w.pose(ball).position.x, -0.15f);
    EXPECT_GT(w.pose(ball).position.x, -0.16f) << "it stops at the wall, not short of it";
    EXPECT_NEAR(w.velocity(ball).x, 0, 1e-5f);
  }
}

TEST(Projectile, NeverMissesAThinTrigger) {
  for (const TunnelCase& c : tunnelCases()) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " phase " << c.phase);
    World w;
    ColliderId zone = addBox(w, {0, 0, 0}, {0.05f, 1, 1}, true);
    // At y = 0.9 the ball flies close to the zone's upper edge at y = 1, so the sweep has to work
    // away from the centre too.
    ColliderId ball = addBall(w, {startX(c, w.settings().fixedStep), 0.9f, 0}, 0.1f, {c.speed, 0, 0});
    std::vector<Event> events;
    for (int i = 0; i < 50; ++i) {
      w.step();
      for (Event& e : w.takeEvents()) events.push_back(e);
    }
    auto entries = eventsOf<TriggerEntry>(events);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].trigger, zone);
    EXPECT_EQ(entries[0].other, ball);
    EXPECT_TRUE(eventsOf<Collision>(events).empty());
    // Even the slowest ball gets from -6 to at least 24 in the second it flies.
    EXPECT_GT(w.pose(ball).position.x, 10) << "a trigger does not stop it";
  }
}

TEST(Projectile, ASmallFastSphereTriggerIsEnteredBetweenSteps) {
  World w;
  // The ball passes 0.12 from the zone's centre and the radii add up to 0.15, so they overlap only
  // for x between -0.09 and 0.09. The step ends fall at -3, -0.6 and 1.8, all outside, so only a
  // sweep can find the entry.
  ColliderId zone = addSphere(w, {0, 0.12f, 0}, 0.05f, true);
  addBall(w, {-3, 0, 0}, 0.1f, {120, 0, 0});
  for (int i = 0; i < 10; ++i) w.step();
  auto entries = eventsOf<TriggerEntry>(w.takeEvents());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, zone);
}

TEST(Body, ReportsEachEntryIntoATriggerOnce) {
  World w;
  ColliderId zone = addBox(w, {0, 0, 0}, {1, 1, 1}, true);
  ColliderId ball = addBall(w, {-2, 0, 0}, 0.2f, {10, 0, 0});
  int entries = 0;
  // Steps the world and adds to the shared count, checking that each entry names the same zone and
  // ball.
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      w.step();
      for (const auto& e : eventsOf<TriggerEntry>(w.takeEvents())) {
        EXPECT_EQ(e.trigger, zone);
        EXPECT_EQ(e.other, ball);
        ++entries;
      }
    }
  };
  run(10);  // 0.2 s at 10 units/s: it enters at step 4 and is inside for several steps
  EXPECT_EQ(entries, 1);
  // The ball moves 0.2 per step, from x = 0 to 4, and leaves the zone at 1.2. Neither staying
  // inside nor leaving counts as an entry.
  run(20);  // out on the far side
  EXPECT_EQ(entries, 1);
  w.setVelocity(ball, {-10, 0, 0});
  run(30);  // back through it
  EXPECT_EQ(entries, 2);
  // The way back ended at x = -2, outside the zone, so being placed at its centre is a new entry
  // although no path led there.
  w.setPose(ball, {{0, 0, 0}});  // put inside
  // Without a velocity the ball stays inside for the rest of the test, so the fourth entry can
  // only come from enabling it again.
  w.setVelocity(ball, {});
  run(5);
  EXPECT_EQ(entries, 3);
  w.setEnabled(ball, false);
  run(2);
  w.setEnabled(ball, true);  // enabled again inside, it enters anew
  run(2);
  EXPECT_EQ(entries, 4);
}

TEST(Body, PassesThroughADisabledWallAndNotAnEnabledOne) {
  World w;
  ColliderId wall = addBox(w, {0, 0, 0}, {0.05f, 2, 2});
  w.setEnabled(wall, false);
  ColliderId ball = addBall(w, {-3, 0, 0}, 0.1f, {60, 0, 0});
  for (int i = 0; i < 5; ++i) w.step();
  // Five steps of 1.2 take the ball from -3 to 3, straight through the disabled wall.
  EXPECT_GT(w.pose(ball).position.x, 2);
  EXPECT_TRUE(w.events().empty());
  w.setEnabled(wall, true);
  w.setVelocity(ball, {-60, 0, 0});
  for (int i = 0; i < 5; ++i) w.step();
  // The way back would end at -3. The ball stops on the wall's other side instead, at 0.05 + 0.1
  // from its centre.
  EXPECT_NEAR(w.pose(ball).position.x, 0.15f, 2e-3f);
  EXPECT_EQ(eventsOf<Collision>(w.takeEvents()).size(), 1u);
}

TEST(Body, AStaticColliderNeverEntersAStaticTrigger) {
  World w;
  addBox(w, {0, 0, 0}, {2, 2, 2}, true);
  // This sphere has no body, so although it lies wholly inside the trigger no entry is reported.
  ColliderId inside = addSphere(w, {0, 0, 0}, 0.5f);
  w.step();
  ColliderId moved = addBox(w, {10, 0, 0}, {1, 1, 1});
  // Moving a collider by its pose does not make it a body: it now overlaps the trigger and still
  // does not enter.
  w.setPose(moved, {{0.5f, 0, 0}});
  w.step();
  EXPECT_TRUE(w.events().empty());
  w.addBody(inside, {1, false, {}});  // once it can move, it is in the trigger
  w.step();
  EXPECT_EQ(eventsOf<TriggerEntry>(w.takeEvents()).size(), 1u);
}

TEST(Body, AMovingTriggerReportsTheStaticColliderItSweepsOver) {
  World w;
  ColliderId wall = addBox(w, {0, 0, 0}, {0.05f, 2, 2});
  ColliderId probe = addSphere(w, {-3, 0, 0}, 0.1f, true);
  // The probe covers 2.4 per step, from -3 to -0.6 to 1.8, and so jumps the wall between two step
  // ends. The event names the moving probe as the trigger and the wall as the other, and the probe
  // flies on.
  w.addBody(probe, {1, false, {120, 0, 0}});
  for (int i = 0; i < 10; ++i) w.step();
  auto events = w.takeEvents();
  auto entries = eventsOf<TriggerEntry>(events);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, probe);
  EXPECT_EQ(entries[0].other, wall);
  EXPECT_TRUE(eventsOf<Collision>(events).empty());
  EXPECT_GT(w.pose(probe).position.x, 5);
}

// The expected speed is force / mass times the step: 2000 / 4 * 0.02 = 10.
struct LaunchCase {
  float force, mass, speed;
};

TEST(Body, AForceActsForOneStep) {
  for (LaunchCase c : {LaunchCase{2000, 1, 40}, LaunchCase{6000, 1, 120}, LaunchCase{2000, 4, 10}}) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " mass " << c.mass);
    World w;
    ColliderId shot = addSphere(w, {}, 0.1f);
    w.addBody(shot, {c.mass, false, {}});
    w.addForce(shot, {0, 0, c.force});
    w.step();
    EXPECT_NEAR(w.velocity(shot).z, c.speed, 1e-3f);
    // The new velocity already moves the body in the step in which the force acts: at speed 40 it
    // is 0.8 units on after the first step.
    EXPECT_NEAR(w.pose(shot).position.z, c.speed * w.settings().fixedStep, 1e-4f);
    w.step();
    EXPECT_NEAR(w.velocity(shot).z, c.speed, 1e-3f) << "the force is spent after one step";
  }
}

TEST(Body, FallsUnderGravityAndReportsLandingOnceWhileResting) {
  World w;
  ColliderId floor = addBox(w, {0, -0.5f, 0}, {10, 0.5f, 10});
  ColliderId ball = addBall(w, {0, 2, 0}, 0.5f, {}, true);
  w.step();
  // One step of gravity gives 9.81 * 0.02, about 0.196 units/s.
  EXPECT_NEAR(w.velocity(ball).y, -9.81f * w.settings().fixedStep, 1e-4f);
  int landings = 0;
  for (int i = 0; i < 200; ++i) {
    w.step();
    for (const auto& c : eventsOf<Collision>(w.takeEvents())) {
      EXPECT_EQ(c.other, floor);
      EXPECT_NEAR(c.normal.y, 1, 1e-5f);
      // The centre falls 1.5 units, from 2 to 0.5, which gives about 5.4 units/s. The event keeps
      // this speed from before the floor takes it away.
      EXPECT_LT(c.relativeVelocity.y, -5);
      ++landings;
    }
  }
  // Gravity presses the ball onto the floor in each of the remaining steps, but a contact that
  // lasts is not reported again.
  EXPECT_EQ(landings, 1);
  EXPECT_NEAR(w.pose(ball).position.y, 0.5f, 2e-3f);
}

// Bodies of every shape land on boxes, turned or not, and come to rest on them.
TEST(Body, OfEachShapeLandsOnABox) {
  struct Case {
    const char* name;
    Shape shape;
    Quat turn;       // of the body
    float restingY;  // of its centre on a floor whose top is y = 0
  };
  // A quarter turn about the forward axis lays the upright capsule on its side, so it rests on its
  // radius of 0.3 and not on half its height of 2.
  Quat tilted = Quat::axisAngle(Vec3::forward(), 90);
  for (const Case& c :
       {Case{"sphere", Sphere{0.5f}, {}, 0.5f}, Case{"capsule", Capsule{0.3f, 2}, {}, 1},
        Case{"capsule lying", Capsule{0.3f, 2}, tilted, 0.3f}, Case{"box", Box{{1, 0.25f, 1}}, {}, 0.25f},
        Case{"box turned", Box{{1, 0.25f, 1}}, Quat::axisAngle(Vec3::up(), 30), 0.25f}}) {
    SCOPED_TRACE(c.name);
    World w;
    // The floor is turned about the vertical, so its sides are not aligned with the world's axes
    // while its top stays level at y = 0.
    ColliderId floor = addBox(w, {0, -0.5f, 0}, {10, 0.5f, 10}, false, 0, Quat::axisAngle(Vec3::up(), 20));
    ColliderDesc d;
    d.shape = c.shape;
    d.pose = {{0, 3, 0}, c.turn};
    ColliderId body = w.add(d);
    w.addBody(body, {1, true, {0, -20, 0}});
    int landings = 0;
    for (int i = 0; i < 100; ++i) {
      w.step();
      for (const auto& hit : eventsOf<Collision>(w.takeEvents())) {
        EXPECT_EQ(hit.other, floor);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        ++landings;
      }
    }
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(w.pose(body).position.y, c.restingY, 3e-3f);
  }
}

TEST(Body, SlidesAlongTheSurfaceItHits) {
  World w;
  addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50});
  // The ball starts just touching the floor with gravity on. Each step the floor takes away only
  // the downward part of the velocity, so the 5 units/s along it last the whole second.
  ColliderId ball = addBall(w, {0, 0.5f, 0}, 0.5f, {5, 0, 0}, true);
  for (int i = 0; i < 50; ++i) w.step();  // one second along the floor
  EXPECT_NEAR(w.pose(ball).position.x, 5, 0.05f);
  EXPECT_NEAR(w.pose(ball).position.y, 0.5f, 2e-3f);
  EXPECT_NEAR(w.velocity(ball).x, 5, 1e-4f);
}

TEST(Body, TwoBodiesMeetingHeadOnStopAtTheContact) {
  World w;
  ColliderId a = addBall(w, {-1, 0, 0}, 0.1f, {60, 0, 0});
  ColliderId b = addBall(w, {1, 0, 0}, 0.1f, {-60, 0, 0});
  // Each ball would travel 1.2 in this step and they touch after 0.9, when their centres are 0.2
  // apart. Both have to be stopped at the point they share, and the pair gives one event, not one
  // for each ball.
  w.step();
  auto hits = eventsOf<Collision>(w.takeEvents());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, a);
  EXPECT_EQ(hits[0].other, b);
  EXPECT_NEAR(hits[0].relativeVelocity.x, 120, 1e-3f);
  EXPECT_NEAR(hits[0].point.x, 0, 1e-3f);
  EXPECT_NEAR(w.pose(a).position.x, -0.1f, 2e-3f);
  EXPECT_NEAR(w.pose(b).position.x, 0.1f, 2e-3f);
  EXPECT_NEAR(w.velocity(a).x, 0, 1e-3f);
}

TEST(Body, HitsACharacterControllerAndStartsFreeFromOneItSpawnedIn) {
  World w;
  ControllerDesc body;
  body.center = {0, 1, 0};
  ColliderId player = w.addController(body);
  ColliderId shot = addBall(w, {0, 1, 5}, 0.1f, {0, 0, -120});
  // This ball overlaps the capsule from the start. It must leave without a contact, so the single
  // hit below belongs to the other shot.
  ColliderId own = addBall(w, {0, 1.5f, 0.3f}, 0.1f, {0, 0, 40});  // spawned inside the player's capsule
  for (int i = 0; i < 5; ++i) w.step();
  auto hits = eventsOf<Collision>(w.takeEvents());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, shot);
  EXPECT_EQ(hits[0].other, player);
  // The shot stops with its centre its own radius of 0.1 in front of the capsule's surface, which
  // lies at z = 0.5.
  EXPECT_NEAR(w.pose(shot).position.z, 0.6f, 2e-3f);
  EXPECT_GT(w.pose(own).position.z, 3);
}

// Keeps what it is told and removes one chosen collider from the world while the events are still
// being delivered. The entry is recorded before the removal, so it is itself among the events
// seen. `world` has to be set before an entry matches `removeOnEntry`.
struct Recorder : EventListener {
  World* world = nullptr;
  ColliderId removeOnEntry;
  std::vector<Event> seen;
  void onCollision(const Collision& c) override { seen.emplace_back(c); }
  void onTriggerEntry(const TriggerEntry& t) override {
    seen.emplace_back(t);
    if (t.other == removeOnEntry) world->remove(t.other);
  }
};

TEST(Events, LaterEventsOfARemovedColliderAreNotDelivered) {
  World w;
  ColliderId wall = addBox(w, {0, 0, 0}, {0.05f, 2, 2});
  ColliderId zone = addBox(w, {-0.5f, 0, 0}, {0.05f, 2, 2}, true);
  ColliderId doomed = addBall(w, {-1, 0, 0}, 0.1f, {100, 0, 0});  // passes the zone and hits the wall in one step
  ColliderId other = addBall(w, {-1, 1, 0}, 0.1f, {100, 0, 0});
  w.step();
  // Both balls cover 2 units in the step, so each enters the zone at x = -0.65 and touches the
  // wall at -0.15: two entries and two contacts are queued.
  ASSERT_EQ(w.events().size(), 4u);
  Recorder r;
  r.world = &w;
  r.removeOnEntry = doomed;  // spent in the zone, before it reaches the wall
  w.dispatchEvents(r);
  EXPECT_FALSE(w.isAlive(doomed));
  // Only the removed ball's contact is left out. The other ball's events still arrive, although
  // they were queued in the same step.
  ASSERT_EQ(r.seen.size(), 3u);
  auto entries = eventsOf<TriggerEntry>(r.seen);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].other, doomed);
  EXPECT_EQ(entries[1].trigger, zone);
  EXPECT_EQ(entries[1].other, other);
  auto hits = eventsOf<Collision>(r.seen);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, other);
  EXPECT_EQ(hits[0].other, wall);
  EXPECT_TRUE(w.events().empty());
}

// What a body meets within one step is reported in the order it met it along its way, whatever the order in which
// the triggers were made: a projectile is spent by the first hit zone on its path.
TEST(Events, ABodysEntriesAndContactComeInTheOrderItMetThem) {
  World w;
  ColliderId wall = addBox(w, {0, 0, 0}, {0.05f, 2, 2});
  // The zones are made from the farthest to the nearest, the reverse of the ball's way, so
  // reporting them in order of creation would give the wrong list.
  ColliderId far = addBox(w, {-0.4f, 0, 0}, {0.05f, 2, 2}, true);
  ColliderId middle = addBox(w, {-0.8f, 0, 0}, {0.05f, 2, 2}, true);
  ColliderId near = addBox(w, {-1.2f, 0, 0}, {0.05f, 2, 2}, true);
  ColliderId ball = addBall(w, {-1.6f, 0, 0}, 0.1f, {100, 0, 0});  // all three zones and the wall in one step
  w.step();
  std::vector<Event> events = w.takeEvents();
  ASSERT_EQ(events.size(), 4u);
  std::vector<ColliderId> met;
  for (const Event& e : events) {
    // An event holds one of the two kinds and get_if gives null for the other, so each event adds
    // one id and the list keeps the order of the queue.
    if (auto* t = std::get_if<TriggerEntry>(&e)) met.push_back(t->trigger);
    if (auto* c = std::get_if<Collision>(&e)) met.push_back(c->other);
  }
  EXPECT_EQ(met, (std::vector<ColliderId>{near, middle, far, wall}));
  for (const TriggerEntry& t : eventsOf<TriggerEntry>(events)) EXPECT_EQ(t.other, ball);
}

TEST(Events, AdvanceRunsTheDueFixedStepsAndDispatchesAfterEach) {
  World w;
  ColliderId ball = addBall(w, {}, 0.1f, {1, 0, 0});
  // Time short of a step is kept for the next call: 0.01 runs nothing, 0.01 + 0.015 runs one step
  // and leaves 0.005, and with 0.05 more two steps are due.
  EXPECT_EQ(w.advance(0.01f), 0);
  EXPECT_EQ(w.advance(0.015f), 1);  // 0.025 s is one step and a half
  EXPECT_EQ(w.advance(0.05f), 2);
  // Three steps have run so far, and at 1 unit/s each moves the ball by 0.02.
  EXPECT_NEAR(w.pose(ball).position.x, 0.06f, 1e-5f);
  // Ten seconds would be 500 steps. The cap bounds the work of one call, and the zero from the
  // next call shows that the rest is not caught up later.
  EXPECT_EQ(w.advance(10.0f), w.settings().maxStepsPerAdvance);
  EXPECT_EQ(w.advance(0.0f), 0) << "a backlog past the cap is dropped";
}

TEST(Ids, AReusedSlotDoesNotReviveAnOldId) {
  World w;
  ColliderId a = addSphere(w, {}, 1);
  w.remove(a);
  ColliderId b = addSphere(w, {}, 1);
  // The new collider takes over the freed slot, so the index alone cannot tell the two ids apart;
  // the old one must still count as dead.
  EXPECT_EQ(a.index, b.index);
  EXPECT_FALSE(w.isAlive(a));
  EXPECT_TRUE(w.isAlive(b));
  w.setPose(a, {{5, 5, 5}});  // does nothing to b
  EXPECT_EQ(w.pose(b).position, Vec3{});
  // An id that was never assigned refers to no collider, not even to the one in the first slot.
  EXPECT_FALSE(w.isAlive(ColliderId{}));
}

}  // namespace
}  // namespace bs::physics
