#pragma once
// A projectile's glowing streak: `length` metres back along its object's forward, `width` across at the head,
// fading to nothing at the tail, in `color`. The picture starts it where the object was first seen, so a fresh
// shot's streak grows out of the muzzle instead of reaching back through the shooter.
#include "platform/scene/game_object.h"

namespace bs {

class Tracer : public Component {
 public:
  float length = 3.0f;
  float width = 0.03f;
  Color color{1.0f, 0.8f, 0.4f, 1.0f};

  static void describe(TypeBuilder<Tracer>& t) {
    t.field("length", &Tracer::length).field("width", &Tracer::width).field("color", &Tracer::color);
  }
};

}  // namespace bs
