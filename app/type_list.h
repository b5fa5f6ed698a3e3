#pragma once
namespace bs {
class TypeRegistry;
// Every component type the content may name, registered once, in one order (see type_list.cpp).
void registerAllTypes(TypeRegistry& types);
}  // namespace bs
