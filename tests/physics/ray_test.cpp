/*
 * Casts rays at single shapes and small scenes and checks the collider, distance, point and normal
 * that come back. A table of cases covers each shape with its turns, scales and offsets, and one
 * test runs them all in fresh worlds. The other tests cover what decides between colliders: range,
 * layer mask, enabled state, an origin inside a shape, order of hits and colliders that have moved
 * or gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "helpers.h"

namespace bs::physics {
namespace {

struct RayCase {
  std::string name;
  ColliderDesc collider;
  Vec3 origin, direction;
  // Measured from the origin to the surface in world units, whatever the length of the direction.
  float distance;
  Vec3 normal;
};

ColliderDesc shapeAt(Shape shape, Vec3 at, Quat rot = {}, Vec3 center = {}, Vec3 scale = Vec3::one()) {
  ColliderDesc d;
  d.shape = shape;
  d.pose = {at, rot, scale};
  d.center = center;
  return d;
}

std::vector<RayCase> rayCases() {
  Quat turn45 = Quat::axisAngle(Vec3::up(), 45);
  Vec3 along45 = turn45 * Vec3::forward();
  // The distances follow from the geometry. Off centre, the ray passes 0.6 from the middle of a
  // unit sphere and enters sqrt(1 - 0.36) = 0.8 before it, at 9.2. A capsule's height includes its
  // caps: height 3 puts the top at 1.5, which a ray from y = 5 meets after 3.5. With radius 1 and
  // height 1 it acts as a sphere, hit at 9. A box turned by 90 degrees shows its x half extent of
  // 1, giving 9 and not 7, while a z scale of 3 turns a half extent of 1 into 3, giving 7.
  return {
      {"sphere", shapeAt(Sphere{1}, {0, 0, 10}), {}, Vec3::forward(), 9, {0, 0, -1}},
      {"sphere scaled", shapeAt(Sphere{0.5f}, {0, 0, 10}, {}, {}, {2, 2, 2}), {}, Vec3::forward(), 9, {0, 0, -1}},
      {"sphere off centre", shapeAt(Sphere{1}, {0, 0, 10}), {0.6f, 0, 0}, Vec3::forward(), 10 - 0.8f, {0.6f, 0, -0.8f}},
      {"capsule side", shapeAt(Capsule{0.5f, 3}, {0, 0, 10}), {}, Vec3::forward(), 9.5f, {0, 0, -1}},
      {"capsule top cap", shapeAt(Capsule{0.5f, 3}, {0, 0, 10}), {0, 5, 10}, {0, -1, 0}, 3.5f, {0, 1, 0}},
      {"capsule lying down",
       shapeAt(Capsule{0.5f, 3}, {0, 0, 10}, Quat::axisAngle(Vec3::forward(), 90)),
       {0.5f, 5, 10},
       {0, -1, 0},
       4.5f,
       {0, 1, 0}},
      {"capsule shorter than its caps", shapeAt(Capsule{1, 1}, {0, 0, 10}), {}, Vec3::forward(), 9, {0, 0, -1}},
      {"box face", shapeAt(Box{{1, 2, 3}}, {0, 0, 10}), {}, Vec3::forward(), 7, {0, 0, -1}},
      {"box side face", shapeAt(Box{{1, 2, 3}}, {0, 0, 10}), {5, 0, 10}, {-1, 0, 0}, 4, {1, 0, 0}},
      {"box turned 90",
       shapeAt(Box{{1, 2, 3}}, {0, 0, 10}, Quat::axisAngle(Vec3::up(), 90)),
       {},
       Vec3::forward(),
       9,
       {0, 0, -1}},
      {"box turned 45", shapeAt(Box{{1, 1, 2}}, {0, 0, 10}, turn45), Vec3{0, 0, 10} - along45 * 10, along45, 8,
       -along45},
      {"box with centre offset",
       shapeAt(Box{{1, 1, 1}}, {0, 0, 10}, {}, {0, 0, 2}),
       {},
       Vec3::forward(),
       11,
       {0, 0, -1}},
      {"box scaled per axis",
       shapeAt(Box{{1, 1, 1}}, {0, 0, 10}, {}, {}, {1, 1, 3}),
       {},
       Vec3::forward(),
       7,
       {0, 0, -1}},
  };
}

TEST(Raycast, FindsTheDistanceAndNormalOfEachShape) {
  for (const RayCase& c : rayCases()) {
    SCOPED_TRACE(c.name);
    World w;
    ColliderId id = w.add(c.collider);
    // If distance were counted in multiples of the direction passed in, the first sphere would
    // come out at 3 and not 9.
    auto hit = w.raycast(c.origin, c.direction * 3.0f, 100);  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    Vec3 expectedPoint = c.origin + normalized(c.direction) * c.distance;
    EXPECT_NEAR(distance(hit->point, expectedPoint), 0.0f, 1e-4f);
    // Stopping 0.01 before the surface must miss, which shows that the limit applies to the
    // surface and not to the shape's centre.
    EXPECT_FALSE(w.raycast(c.origin, c.direction, c.distance - 0.01f)) << "a ray shorter than the hit";
    EXPECT_FALSE(w.raycast(c.origin, -c.direction, 100)) << "the shape is behind";
  }
}

TEST(Raycast, ReachesAnyDistanceWhenUnlimited) {
  World w;
  test::addSphere(w, {0, 0, 0}, 1);
  ColliderId far = test::addSphere(w, {0, 3000, 5000}, 1);
  auto hit = w.raycast({0, 0, 0}, {0, 3000, 5000}, kUnlimited);
  ASSERT_TRUE(hit) << "the ray starts inside the first sphere, so only the far one counts";
  EXPECT_EQ(hit->collider, far);
  // The length is about 5830.95, where neighbouring floats are about 0.0005 apart, so the
  // tolerance is wider than in the table.
  EXPECT_NEAR(hit->distance, length(Vec3{0, 3000, 5000}) - 1, 1e-2f);
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 3000, 5000}, 1000));
  hit = w.raycast({-800, 0, 0}, Vec3::right());  // from far outside everything there is
  ASSERT_TRUE(hit);
  // This ray starts outside the first sphere, so that sphere counts now: 800 - 1 = 799.
  EXPECT_NEAR(hit->distance, 799, 1e-3f);
}

// A hit zone around the muzzle, its centre off the muzzle as a soldier's gun has it: near the world's origin, and
// turned far from it, where a point inside once came out a rounding outside and the ray met the zone at 0.
TEST(Raycast, IgnoresAColliderThatContainsTheOrigin) {
  const Vec3 kMuzzleInZone{-0.25f, -0.4f, -0.5f};  // from the zone's centre, 0.05 inside its front face
  struct Where {
    const char* name;
    Vec3 muzzle;
    Quat facing;
  };
  auto aim = [](float yaw, float pitch) {
    // The right-hand turn applies first, so the pitch is about the unturned x axis and the yaw
    // then swings the result about y.
    return Quat::axisAngle(Vec3::up(), yaw) * Quat::axisAngle(Vec3::right(), pitch);
  };
  const Vec3 farOut{383.55f, -279.17f, 352.41f};  // where a mission's squad stands
  for (const Where& c : {Where{"at the origin", {}, {}}, Where{"far out, turned", farOut, aim(7, 1.5f)},
                         Where{"far out, turned and aimed up", farOut, aim(21, 3)}}) {
    SCOPED_TRACE(c.name);
    World w;
    // The constant leads from the muzzle to the zone's centre, so in the zone's own axes the
    // muzzle is at (0.25, 0.4, 0.5), within half extents of 0.5, 0.95 and 0.55. Both boxes share
    // the facing, which keeps the expected distance at 10 - 0.5 = 9.5 in all three cases.
    test::addBox(w, c.muzzle + c.facing * kMuzzleInZone, {0.5f, 0.95f, 0.55f}, true, 0, c.facing);
    ColliderId wall = test::addBox(w, c.muzzle + c.facing * Vec3{0, 0, 10}, {5, 5, 0.5f}, false, 0, c.facing);
    auto hit = w.raycast(c.muzzle, c.facing * Vec3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  }
}

TEST(Raycast, HitsOnlyLayersInTheMaskWithTriggersTreatedLikeSolids) {
  World w;
  ColliderId ignored = test::addSphere(w, {0, 0, 3}, 0.5f, false, 2);
  ColliderId trigger = test::addBox(w, {0, 0, 6}, {1, 1, 0.1f}, true, 8);
  ColliderId wall = test::addBox(w, {0, 0, 9}, {2, 2, 0.1f}, false, 0);
  auto nearest = [&](LayerMask mask) {
    auto hit = w.raycast({}, Vec3::forward(), kUnlimited, mask);
    // A miss becomes a default id, so one comparison can check for a collider or for nothing.
    return hit ? hit->collider : ColliderId{};
  };
  EXPECT_EQ(nearest(kAllLayers), ignored);
  // Each layer taken out of the mask uncovers the next collider along the ray, and the trigger
  // takes its turn like the solids.
  EXPECT_EQ(nearest(withoutLayer(kAllLayers, 2)), trigger);
  EXPECT_EQ(nearest(withoutLayer(withoutLayer(kAllLayers, 2), 8)), wall);
  EXPECT_EQ(nearest(layerBit(5)), ColliderId{});
  w.setEnabled(trigger, false);
  EXPECT_EQ(nearest(withoutLayer(kAllLayers, 2)), wall) << "a disabled collider is not hit";
}

TEST(Raycast, AllHitsComeNearestFirst) {
  World w;
  // The farthest is added first, so hits returned in order of creation would fail the checks
  // below.
  ColliderId c = test::addSphere(w, {0, 0, 30}, 1);
  ColliderId a = test::addSphere(w, {0, 0, 10}, 1, true);
  ColliderId b = test::addBox(w, {0, 0, 20}, {1, 1, 1});
  test::addSphere(w, {0, 5, 20}, 1);  // beside the ray
  auto hits = w.raycastAll({}, Vec3::forward(), 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, a);
  EXPECT_EQ(hits[1].collider, b);
  EXPECT_EQ(hits[2].collider, c);
  EXPECT_FLOAT_EQ(hits[1].distance, 19);
  // The surfaces are at 9, 19 and 29, so a limit of 25 drops the last.
  EXPECT_EQ(w.raycastAll({}, Vec3::forward(), 25).size(), 2u);
}

TEST(Raycast, FindsMovedAndRemovedCollidersWhereTheyAreNow) {
  World w;
  ColliderId s = test::addSphere(w, {0, 0, 10}, 1);
  w.setPose(s, {{40, 0, 0}});
  // The old place must be empty as well as the new one filled, so a stale entry in the world's
  // lookup would show here.
  EXPECT_FALSE(w.raycast({}, Vec3::forward(), 100));
  auto hit = w.raycast({}, Vec3::right(), 100);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 39);
  w.remove(s);
  EXPECT_FALSE(w.raycast({}, Vec3::right(), 100));
}

}  // namespace
}  // namespace bs::physics
