#pragma once
// A simple lit shape drawn at its object's pose: map geometry, soldiers and weapons until real models exist.
#include <string>

#include "platform/scene/game_object.h"

namespace bs {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Bevel };

class PrimitiveRenderer : public Component {
 public:
  // "box", "sphere", "capsule", "cylinder" or "bevel" (a box whose edges and corners are cut, by a fifth of its
  // shortest edge); anything else draws as a box.
  std::string shape = "box";
  // Extents in local units before the object's scale: a box's (or bevelled box's) edges; a sphere's diameters; a capsule's or
  // cylinder's diameters in x and z and its whole height in y.
  Vec3 size{1, 1, 1};
  Color color{0.7f, 0.7f, 0.7f, 1.0f};
  // What it is made of, for the picture: "wall", "floor", "crate", "metal", "net", "ground"; empty is plain paint.
  std::string surface;

  PrimitiveShape shapeKind() const;

  static void describe(TypeBuilder<PrimitiveRenderer>& t) {
    t.field("shape", &PrimitiveRenderer::shape)
        .field("size", &PrimitiveRenderer::size)
        .field("color", &PrimitiveRenderer::color)
        .field("surface", &PrimitiveRenderer::surface);
  }
};

// The camera and the primitive shapes, under their content names.
void registerPrimitiveTypes(TypeRegistry& types);

}  // namespace bs
