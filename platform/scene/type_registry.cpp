/*
 * Looks up described types, methods and fields by linear search on exact names, and supplies the
 * field types for Prefab and HandlerBinding. Those are function-local statics, built on first use,
 * so a FieldInfo can keep a pointer to one.
 */
#include "platform/scene/type_registry.h"

#include <stdexcept>

#include "platform/scene/game_object.h"

namespace bs {

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

std::string typeNameOf(const std::type_info& t) { return demangle(t.name()); }

const FieldType& FieldTraits<Prefab>::type() {
  static const FieldType t = [] {
    FieldType f{FieldKind::Prefab, "template"};
    // The cast gives nullptr for a null target or one that is not a GameObject.
    f.assign = [](void* field, Object* target) {
      *static_cast<Prefab*>(field) = Prefab(dynamic_cast<GameObject*>(target));
    };
    f.read = [](const void* field) -> Object* { return static_cast<const Prefab*>(field)->ref().get(); };
    return f;
  }();
  return t;
}

const FieldType& FieldTraits<HandlerBinding>::type() {
  static const FieldType t{FieldKind::Handler, "handler"};
  return t;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  // Checked before the move, which leaves info null.
  if (find(info->name)) throw std::logic_error("component type registered twice: " + info->name);
  types_.push_back(std::move(info));
  // The reference survives later growth of types_, because the vector moves only the owning
  // pointers.
  return *types_.back();
}

}  // namespace bs
