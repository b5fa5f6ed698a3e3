#pragma once
namespace bs {
class TypeRegistry;
// The mission components under their content names: placement, goals, the coded door, score and countdown.
void registerMissionTypes(TypeRegistry& types);
}  // namespace bs
