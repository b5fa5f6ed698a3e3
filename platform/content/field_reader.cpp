/*
 * Turns the value at a field's address into Json by switching on the field's kind. Plain values
 * are converted directly, references become paths or null, and arrays call the same function again
 * for each element. The component-level functions only find the type and address and hand over to
 * that switch. A null reference is an ordinary result here, not an error.
 */
#include "platform/content/field_reader.h"

#include "platform/content/template_library.h"
#include "platform/content/values.h"

namespace bs::content {

namespace {
// The type is added even where the path alone might do: read back without it, the path means the
// first component that fits the field, which may be a different one.
Json componentPath(const Component* c) {
  if (!c) return nullptr;
  return c->gameObject().path() + "#" + c->typeName();
}
}  // namespace

Json readField(const FieldType& type, const void* address, const TemplateLibrary* templates) {
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(address);
    case FieldKind::Int: return *static_cast<const int32_t*>(address);
    case FieldKind::Float: return number(*static_cast<const float*>(address));
    case FieldKind::String: return *static_cast<const std::string*>(address);
    case FieldKind::Vec2: {
      Vec2 v = *static_cast<const Vec2*>(address);
      return Json::array({number(v.x), number(v.y)});
    }
    case FieldKind::Vec3: {
      Vec3 v = *static_cast<const Vec3*>(address);
      return Json::array({number(v.x), number(v.y), number(v.z)});
    }
    case FieldKind::Quat: {
      Quat q = *static_cast<const Quat*>(address);
      return Json::array({number(q.x), number(q.y), number(q.z), number(q.w)});
    }
    case FieldKind::Color: {
      Color c = *static_cast<const Color*>(address);
      return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
    }
    case FieldKind::ObjectRef: {
      auto* object = dynamic_cast<GameObject*>(type.read(address));
      return object ? Json(object->path()) : Json(nullptr);
    }
    case FieldKind::ComponentRef: return componentPath(dynamic_cast<Component*>(type.read(address)));
    case FieldKind::Prefab: {
      auto* root = dynamic_cast<GameObject*>(type.read(address));
      if (!root) return nullptr;
      // Without a library, or when nameOf() gives an empty string, the root object's own name is
      // used instead.
      std::string name = templates ? templates->nameOf(*root) : std::string();
      return Json{{"template", name.empty() ? root->name() : name}};
    }
    case FieldKind::Handler: {
      const auto& b = *static_cast<const HandlerBinding*>(address);
      Component* target = b.target.get();
      Json out = Json::object();
      out["target"] = target ? Json(target->gameObject().path()) : Json(nullptr);
      out["component"] = target ? Json(target->typeName()) : Json(nullptr);
      out["method"] = b.method ? Json(b.method->name) : Json(nullptr);
      // FieldWriter demands "arg" for a method that takes an integer and refuses it for one that
      // does not, so it is written in the first case only.
      if (b.method && b.method->takesInt) out["arg"] = b.argument;
      return out;
    }
    case FieldKind::Array: {
      // An array of two Vec2, (1, 2) and (3, 4), comes out as [[1, 2], [3, 4]]; an empty one comes
      // out as [], not null.
      Json out = Json::array();
      void* array = const_cast<void*>(address);  // the table of accessors only has a mutable at()
      for (std::size_t i = 0, n = type.size(address); i < n; ++i)
        out.push_back(readField(*type.element, type.at(array, i), templates));
      return out;
    }
  }
  return nullptr;
}

Json readField(const Component& component, const FieldInfo& field, const TemplateLibrary* templates) {
  return readField(*field.type, field.address(const_cast<Component&>(component)), templates);
}

Json readFields(const Component& component, const TemplateLibrary* templates) {
  Json out = Json::object();
  for (const FieldInfo& f : component.type().fields) out[f.name] = readField(component, f, templates);
  return out;
}

}  // namespace bs::content
