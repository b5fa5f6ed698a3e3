/*
 * Holds the settings of one light as plain public fields, which describe() exposes to content
 * under the same names.
 */
#pragma once
// A point light.
#include "platform/scene/game_object.h"

namespace bs {

class Light : public Component {
 public:
  Color color = Color::white();
  float range = 10.0f;
  float intensity = 1.0f;

  static void describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("range", &Light::range).field("intensity", &Light::intensity);
  }
};

}  // namespace bs
