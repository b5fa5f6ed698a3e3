#pragma once
namespace bs {
class TypeRegistry;
// The effect components (beam records and visuals, waves and collisions, colour adapters, small animators,
// muzzle streaks) under their content names.
void registerEffectsTypes(TypeRegistry& types);
}  // namespace bs
