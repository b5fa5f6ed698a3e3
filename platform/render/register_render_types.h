#pragma once
namespace bs {
class TypeRegistry;
// The render records (lines, meshes, sprites, particles, lights) under their content names.
void registerRenderTypes(TypeRegistry& types);
}  // namespace bs
