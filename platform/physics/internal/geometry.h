#pragma once
// Colliders placed in world space, and the exact tests on them: ray casts and closest points.
// Every shape is a core (a point, a segment or a box) grown by a radius: a sphere is a point grown by its radius,
// a capsule a segment, a box a box grown by nothing. Sweeping a sphere is then a ray cast against the other shape
// grown by the sphere's radius.
#include <cstdint>

#include "platform/math/vec.h"
#include "platform/physics/shapes.h"

namespace bs::physics::internal {

struct Aabb {
  Vec3 min, max;
};

inline Aabb unite(Aabb a, Aabb b) {
  auto lo = [](float x, float y) { return y < x ? y : x; };
  auto hi = [](float x, float y) { return y > x ? y : x; };
  return {{lo(a.min.x, b.min.x), lo(a.min.y, b.min.y), lo(a.min.z, b.min.z)},
          {hi(a.max.x, b.max.x), hi(a.max.y, b.max.y), hi(a.max.z, b.max.z)}};
}
inline Aabb grown(Aabb a, float by) { return {a.min - Vec3{by, by, by}, a.max + Vec3{by, by, by}}; }
inline Aabb shifted(Aabb a, Vec3 by) { return {a.min + by, a.max + by}; }
inline bool overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

enum class Core : uint8_t { Point, Segment, Box };

struct Placed {
  Core core = Core::Point;
  Vec3 center;
  Vec3 halfAxis;                                     // segment: from the midpoint to one end
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: its unit axes in world space
  Vec3 half;                                         // box: half extents
  float radius = 0;
};

Placed place(const Shape& shape, Vec3 localCenter, const Pose& pose);
Aabb boundsOf(const Placed& shape);
inline Placed moved(Placed shape, Vec3 by) {
  shape.center += by;
  return shape;
}

enum class RayOutcome : uint8_t { Miss, Hit, Inside };

struct RayContact {
  float t = 0;  // distance along the unit direction
  Vec3 normal;
};

// A ray from `origin` along the unit `dir`, up to `maxT`, against `shape` grown by `grow`. Inside means the origin
// already lies within the grown shape (nothing is computed then).
RayOutcome raycast(const Placed& shape, float grow, Vec3 origin, Vec3 dir, float maxT, RayContact& contact);

// The nearest points of two cores (radii not subtracted). `normal` points from b towards a; where the cores overlap
// `distance` is 0 and the normal falls back to the line between their centres.
struct Closest {
  float distance = 0;
  Vec3 normal;
  Vec3 onA, onB;
};
Closest closest(const Placed& a, const Placed& b);

// Distance from a point to a core.
float distanceToCore(const Placed& shape, Vec3 point);

}  // namespace bs::physics::internal
