/*
 * Writes Json values into component fields in two passes. writeValue() checks the shape of a value
 * and stores plain data and nulls at once; a reference that needs a lookup is queued with its
 * address, its holder and its place in the document. resolve() then works through the queue,
 * finding objects by path and templates by name. The second pass reads the queued Json without
 * checking its shape again, so it depends on the checks of the first.
 */
#include "platform/content/field_writer.h"

#include <fmt/format.h>

#include "platform/content/paths.h"
#include "platform/content/template_library.h"
#include "platform/content/values.h"

namespace bs::content {

const std::string& shownType(const FieldType& type) { return type.name; }

// For error messages: a type with no fields gives "none", so the sentence around the list still
// reads well.
std::string fieldList(const TypeInfo& type) {
  std::string list;
  for (const FieldInfo& f : type.fields) list += (list.empty() ? "" : ", ") + f.name;
  return list.empty() ? "none" : list;
}

// Methods that take an integer are marked, as in "play, setLevel(int)", to show which bindings
// need "arg".
std::string methodList(const TypeInfo& type) {
  std::string list;
  for (const MethodInfo& m : type.methods) list += (list.empty() ? "" : ", ") + m.name + (m.takesInt ? "(int)" : "");
  return list.empty() ? "none" : list;
}

void FieldWriter::write(Component& component, const FieldInfo& field, const Json& value, const Where& at) {
  // The component must already be attached to an object, because that object becomes the holder
  // from which relative paths start.
  writeValue(*field.type, field.address(component), value, at, component.gameObject());
}

void FieldWriter::writeValue(const FieldType& type, void* address, const Json& value, const Where& at,
                             GameObject& holder) {
  switch (type.kind) {
    case FieldKind::Bool: *static_cast<bool*>(address) = readBool(value, at); return;
    case FieldKind::Int: *static_cast<int32_t*>(address) = readInt(value, at); return;
    case FieldKind::Float: *static_cast<float*>(address) = readFloat(value, at); return;
    case FieldKind::String: *static_cast<std::string*>(address) = readString(value, at); return;
    case FieldKind::Vec2: *static_cast<Vec2*>(address) = readVec2(value, at); return;
    case FieldKind::Vec3: *static_cast<Vec3*>(address) = readVec3(value, at); return;
    case FieldKind::Quat: *static_cast<Quat*>(address) = readRotation(value, at); return;
    case FieldKind::Color: *static_cast<Color*>(address) = readColor(value, at); return;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      if (value.is_null()) {
        type.assign(address, nullptr);
        return;
      }
      // Only the form is checked here. Whether the path leads anywhere is known in resolveOne(),
      // which takes the string without asking again.
      if (!value.is_string())
        fail(at, fmt::format("expected a path for a {} (or null), got {}", shownType(type), describe(value)));
      break;
    case FieldKind::Prefab:
      if (value.is_null()) {
        type.assign(address, nullptr);
        return;
      }
      // contains() comes before operator[], which on a const Json requires the key to exist.
      if (!value.is_object() || !value.contains("template") || !value["template"].is_string())
        fail(at, fmt::format("expected a template reference {{\"template\": NAME}} (or null), got {}", describe(value)));
      allowOnly(value, at, {"template"});
      break;
    case FieldKind::Handler:
      checkBinding(value, at, *static_cast<HandlerBinding*>(address));
      break;
    case FieldKind::Array: {
      if (!value.is_array()) fail(at, fmt::format("expected a list for {}, got {}", shownType(type), describe(value)));
      // Going through zero drops the old elements: with five before and two in content, the size
      // goes 5, 0, 2, and no old element lies under a new value. The full size is set before any
      // element is written because queued references keep element addresses, which a later resize
      // could move.
      type.resize(address, 0);  // a list in content replaces the whole array
      type.resize(address, value.size());
      // The elements stay where they are until resolve(): nothing resizes this array again in the meantime.
      for (std::size_t i = 0; i < value.size(); ++i)
        writeValue(*type.element, type.at(address, i), value[i], at.element(static_cast<int>(i)), holder);
      return;
    }
  }
  // Reached by the cases that break out of the switch: non-null references, templates and
  // bindings. The entry borrows the type, the address, the holder and the Json, so all four must
  // outlive the call to resolve(); the document position is copied as text for later errors.
  pending_.push_back({&type, address, &holder, &value, at.pointer()});
}

// Does everything about a binding that needs no scene object: the type, the method and the
// argument are settled here, and only the target is left for resolveOne().
void FieldWriter::checkBinding(const Json& value, const Where& at, HandlerBinding& binding) {
  if (!value.is_object())
    fail(at, fmt::format("expected a button binding {{\"target\": PATH, \"component\": TYPE, \"method\": NAME}}, got {}",
                         describe(value)));
  allowOnly(value, at, {"target", "component", "method", "arg"});
  // All three must be present and be strings; the get_ref() calls below and in resolveOne() rely
  // on it.
  for (const char* key : {"target", "component", "method"}) {
    auto it = value.find(key);
    if (it == value.end()) fail(at, fmt::format("a button binding needs \"{}\"", key));
    if (!it->is_string()) fail(at.member(key), fmt::format("expected a string, got {}", describe(*it)));
  }
  const std::string& typeName = value["component"].get_ref<const std::string&>();
  const TypeInfo* type = types_.find(typeName);
  if (!type) fail(at.member("component"), types_.unknown(typeName));
  const std::string& methodName = value["method"].get_ref<const std::string&>();
  const MethodInfo* method = type->method(methodName);
  if (!method) {
    std::vector<std::string> names;
    for (const MethodInfo& m : type->methods) names.push_back(m.name);
    fail(at.member("method"), fmt::format("{} has no method \"{}\"{} (methods: {})", typeName, methodName,
                                          suggestion(closest(methodName, names)), methodList(*type)));
  }
  auto arg = value.find("arg");
  // "arg" and takesInt have to agree both ways, so a forgotten argument is reported instead of
  // silently becoming 0.
  if (method->takesInt && arg == value.end())
    fail(at, fmt::format("{}.{} takes an integer: the binding needs \"arg\"", typeName, methodName));
  if (!method->takesInt && arg != value.end())
    fail(at.member("arg"), fmt::format("{}.{} takes no argument: remove \"arg\"", typeName, methodName));
  binding.method = method;
  binding.argument = arg == value.end() ? 0 : readInt(*arg, at.member("arg"));
  // A binding that already had a target, such as one in a template's copy, must not pair the old
  // target with the new method until resolve() runs.
  binding.target = nullptr;
}

void FieldWriter::resolve(const std::vector<GameObject*>& roots) {
  std::vector<Pending> pending;
  // Emptying the member first means that an error halfway through leaves no old entries, whose
  // addresses may be gone, for the next call. It also keeps the loop's vector untouched if
  // something is queued meanwhile.
  pending.swap(pending_);
  for (const Pending& p : pending) resolveOne(p, roots);
}

void FieldWriter::resolveOne(const Pending& p, const std::vector<GameObject*>& roots) {
  auto error = [&](std::string message) { throw ContentError(p.pointer, std::move(message)); };
  const FieldType& type = *p.type;

  if (type.kind == FieldKind::Prefab) {
    const std::string& name = (*p.value)["template"].get_ref<const std::string&>();
    if (!templates_) error("templates cannot be used here");
    std::string why;
    GameObject* root = templates_->forReference(name, why);
    // Thrown directly rather than through error(), to add the key to the position: ".../bullet"
    // becomes ".../bullet/template".
    if (!root) throw ContentError(p.pointer + "/template", why);
    type.assign(p.address, root);
    return;
  }

  if (type.kind == FieldKind::Handler) {
    auto& binding = *static_cast<HandlerBinding*>(p.address);
    const std::string& path = (*p.value)["target"].get_ref<const std::string&>();
    const std::string& typeName = (*p.value)["component"].get_ref<const std::string&>();
    PathLookup found = findObject(path, p.holder, roots);
    if (!found.object) throw ContentError(p.pointer + "/target", found.why);
    // The type name must match exactly, since the method was looked up on that very type in
    // checkBinding(). With several such components the first is taken.
    for (const auto& c : found.object->components())
      if (c->typeName() == typeName) {
        binding.target = Ref<Component>(c.get());
        return;
      }
    throw ContentError(p.pointer + "/target", fmt::format("\"{}\" has no {}", found.object->path(), typeName));
  }

  const std::string& path = p.value->get_ref<const std::string&>();
  // Only component references split off "#Type". For an object reference the whole string is the
  // path, so a '#' in it is searched for as part of a name.
  ComponentPath parts = type.kind == FieldKind::ComponentRef ? splitComponentPath(path) : ComponentPath{path, {}};
  PathLookup found = findObject(parts.object, p.holder, roots);
  if (!found.object) error(found.why);
  GameObject& object = *found.object;

  if (type.kind == FieldKind::ObjectRef) {
    type.assign(p.address, type.pick(object));
    return;
  }
  // No type was named, so pick() chooses a component that suits the field; if none does, the
  // message lists what the object has.
  if (parts.type.empty()) {
    Object* component = type.pick(object);
    if (!component) {
      std::string list;
      for (const auto& c : object.components()) list += (list.empty() ? "" : ", ") + c->typeName();
      error(fmt::format("\"{}\" has no component for a {} (it has: {})", object.path(), shownType(type),
                        list.empty() ? "none" : list));
    }
    type.assign(p.address, component);
    return;
  }
  // Asked before the object is searched, so that an unknown type name gets its own message and not
  // "has no".
  if (!types_.find(parts.type)) error(types_.unknown(parts.type));
  for (const auto& c : object.components()) {
    if (c->typeName() != parts.type) continue;
    type.assign(p.address, c.get());
    // Reading the field back shows whether the assignment took: a component the field's type
    // cannot hold does not come back as the same pointer. The field has been written to by the
    // time this error is thrown.
    if (type.read(p.address) != c.get())
      error(fmt::format("the {} on \"{}\" does not fit a {}", parts.type, object.path(), shownType(type)));
    return;
  }
  error(fmt::format("\"{}\" has no {}", object.path(), parts.type));
}

}  // namespace bs::content
