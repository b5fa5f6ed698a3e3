/*
 * Maps the content's shape text to an enum by exact, case-sensitive match, with Box as the
 * fallback, and registers the camera and primitive renderer types under their content names.
 */
#include "platform/render/primitive_renderer.h"

#include "platform/render/camera.h"

namespace bs {

PrimitiveShape PrimitiveRenderer::shapeKind() const {
  if (shape == "sphere") return PrimitiveShape::Sphere;
  if (shape == "capsule") return PrimitiveShape::Capsule;
  if (shape == "cylinder") return PrimitiveShape::Cylinder;
  if (shape == "bevel") return PrimitiveShape::Bevel;
  return PrimitiveShape::Box;
}

void registerPrimitiveTypes(TypeRegistry& types) {
  types.add<Camera>("Camera");
  types.add<PrimitiveRenderer>("PrimitiveRenderer");
}

}  // namespace bs
