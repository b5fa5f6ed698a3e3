#pragma once
namespace bs {
class TypeRegistry;
// Colliders, rigid bodies, the character controller and the first-person body, under their content names.
void registerPhysicsTypes(TypeRegistry& types);
}  // namespace bs
