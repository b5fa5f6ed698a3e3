/*
 * Wraps collider descriptions in short builders and filters event lists by kind. addBox and
 * addSphere return a collider without a body; addBall attaches one to the collider it makes, so
 * one id serves for both.
 */
#pragma once
// Small builders for physics tests: static shapes, bodies, and the events a step produced, sorted by kind.
#include <vector>

#include "platform/physics/world.h"

namespace bs::physics::test {

// `half` holds half extents: {1, 2, 3} makes a box 2 by 4 by 6 centred on `at`.
inline ColliderId addBox(World& w, Vec3 at, Vec3 half, bool trigger = false, int layer = 0, Quat rot = {}) {
  ColliderDesc d;
  d.shape = Box{half};
  d.pose.position = at;
  d.pose.rotation = rot;
  d.trigger = trigger;
  d.layer = layer;
  return w.add(d);
}

inline ColliderId addSphere(World& w, Vec3 at, float radius, bool trigger = false, int layer = 0) {
  ColliderDesc d;
  d.shape = Sphere{radius};
  d.pose.position = at;
  d.trigger = trigger;
  d.layer = layer;
  return w.add(d);
}

inline ColliderId addBall(World& w, Vec3 at, float radius, Vec3 velocity, bool gravity = false) {
  ColliderId id = addSphere(w, at, radius);
  w.addBody(id, {1.0f, gravity, velocity});
  return id;
}

template <class T>
std::vector<T> eventsOf(const std::vector<Event>& events) {
  std::vector<T> out;
  // get_if gives null for another kind, so those are skipped and the matches keep their order.
  for (const Event& e : events)
    if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
  return out;
}

}  // namespace bs::physics::test
