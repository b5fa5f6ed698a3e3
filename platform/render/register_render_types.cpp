/*
 * Adds the render components to the type registry, each under a string equal to its class name.
 * Camera and PrimitiveRenderer are not among them: registerPrimitiveTypes() adds those.
 */
#include "platform/render/register_render_types.h"

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/sky.h"
#include "platform/render/tracer.h"

namespace bs {

void registerRenderTypes(TypeRegistry& types) {
  types.add<LineRenderer>("LineRenderer");
  types.add<MeshFilter>("MeshFilter");
  types.add<MeshRenderer>("MeshRenderer");
  types.add<SpriteRenderer>("SpriteRenderer");
  types.add<ParticleSystem>("ParticleSystem");
  types.add<Light>("Light");
  types.add<Tracer>("Tracer");
  types.add<Sky>("Sky");
}

}  // namespace bs
