#pragma once
namespace bs {
class TypeRegistry;
// The combat components under their content names: the player's guns and projectiles, the player's health and the
// enemy shooter family.
void registerCombatTypes(TypeRegistry& types);
}  // namespace bs
