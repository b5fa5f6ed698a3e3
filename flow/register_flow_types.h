#pragma once
namespace bs {
class TypeRegistry;
// The game-flow components under their content names: mission set-up now, the front-end screens after it.
void registerFlowTypes(TypeRegistry& types);
}  // namespace bs
