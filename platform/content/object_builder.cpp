/*
 * Creates scene objects from their Json descriptions, either from nothing or as copies of a
 * template, recursing through "children". An object is created first and then filled in: common
 * settings, then components and children, or overrides for a copy. Field values go through the
 * shared FieldWriter, which only queues references, so the caller has to call its resolve() once
 * everything is built. Errors are thrown midway and leave what has been created so far in the
 * scene.
 */
#include "platform/content/object_builder.h"

#include <fmt/format.h>

#include "platform/content/template_library.h"
#include "platform/content/values.h"
#include "platform/scene/scene.h"

namespace bs::content {

GameObject& ObjectBuilder::build(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                                 std::string_view defaultName, const std::function<void(GameObject&)>& created) {
  requireObject(desc, at, "an object {\"name\": ..., \"components\": [...], \"children\": [...]}");
  // The key alone decides the form. A copy ignores `defaultName`: without a "name" of its own it
  // keeps the one it got when it was instantiated.
  if (desc.contains("template")) return buildCopy(scene, desc, at, parent, created);
  return buildPlain(scene, desc, at, parent, defaultName, created);
}

GameObject& ObjectBuilder::buildPlain(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                                      std::string_view defaultName,
                                      const std::function<void(GameObject&)>& created) {
  allowOnly(desc, at, {"name", "tag", "layer", "active", "transform", "components", "children"});
  std::string name;
  if (auto it = desc.find("name"); it != desc.end()) name = readString(*it, at.member("name"));
  else if (!defaultName.empty()) name = std::string(defaultName);
  else fail(at, "an object needs a \"name\"");
  // '/' and '#' separate the parts of a path, and "." and ".." are steps in one, so an object with
  // such a name could not be reached: "Gun/Muzzle" would be read as a child Muzzle of Gun.
  if (name.empty() || name.find('/') != std::string::npos || name.find('#') != std::string::npos || name == "." ||
      name == "..")
    fail(at.member("name"), fmt::format("\"{}\" is not an object name (no '/' or '#', not empty)", name));

  GameObject& object = scene.create(std::move(name), parent);
  // Called before anything else is applied, so the caller knows of the object even if a later step
  // throws.
  if (created) created(object);
  // Comes before the components, so an object with "active": false is already inactive when they
  // are attached.
  applyCommon(object, desc, at);

  if (auto it = desc.find("components"); it != desc.end()) {
    Where list = at.member("components");
    if (!it->is_array()) fail(list, fmt::format("expected a list of components, got {}", describe(*it)));
    for (std::size_t i = 0; i < it->size(); ++i) addComponent(object, (*it)[i], list.element(static_cast<int>(i)));
  }
  if (auto it = desc.find("children"); it != desc.end()) {
    Where list = at.member("children");
    if (!it->is_array()) fail(list, fmt::format("expected a list of objects, got {}", describe(*it)));
    // depth_ is the depth of this object, 1 for a root. At 63 children are still allowed, at 64
    // the test is 65 > 64 and fails; an empty list passes at any depth.
    if (!it->empty() && depth_ + 1 > kMaxObjectDepth)
      fail(list, fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
    ++depth_;
    // Children get neither a default name nor the callback: a plain child must give its "name",
    // and `created` hears only of the object build() was first called for.
    for (std::size_t i = 0; i < it->size(); ++i) build(scene, (*it)[i], list.element(static_cast<int>(i)), &object);
    --depth_;
  }
  return object;
}

GameObject& ObjectBuilder::buildCopy(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                                     const std::function<void(GameObject&)>& created) {
  allowOnly(desc, at, {"template", "name", "tag", "layer", "active", "transform", "overrides"});
  Where nameAt = at.member("template");
  std::string templateName = readString(desc["template"], nameAt);
  if (!templates_) fail(nameAt, "templates cannot be used here");
  std::string why;
  GameObject* source = templates_->forEmbedding(templateName, why);
  if (!source) fail(nameAt, why);

  const Transform& t = source->transform();
  // The copy starts with the template root's own local position and rotation, and is put under its
  // parent afterwards. A "transform" in the description is applied later still, so it has the last
  // word.
  GameObject& copy = scene.instantiate(*source, t.localPosition(), t.localRotation());
  if (parent) copy.transform().setParent(parent, false);
  if (created) created(copy);
  if (auto it = desc.find("name"); it != desc.end()) {
    std::string name = readString(*it, at.member("name"));
    if (name.empty() || name.find('/') != std::string::npos || name.find('#') != std::string::npos)
      fail(at.member("name"), fmt::format("\"{}\" is not an object name (no '/' or '#', not empty)", name));
    copy.setName(std::move(name));
  }
  // Only keys that are present are applied; for the rest the copy keeps what the template gave it.
  applyCommon(copy, desc, at);

  if (auto it = desc.find("overrides"); it != desc.end()) {
    Where list = at.member("overrides");
    requireObject(*it, list, "overrides {\"CHILD/PATH#Type.field\": VALUE, ...}");
    // Override paths start below the copy's root and do not contain its name, so renaming the copy
    // above does not affect them.
    for (auto o = it->begin(); o != it->end(); ++o) applyOverride(copy, o.key(), o.value(), list.member(o.key()));
  }
  return copy;
}

// Shared by plain objects and copies. A key left out changes nothing, which means the initial
// value for the one and the template's value for the other.
void ObjectBuilder::applyCommon(GameObject& object, const Json& desc, const Where& at) {
  if (auto it = desc.find("tag"); it != desc.end()) {
    std::string tag = readString(*it, at.member("tag"));
    if (tag.empty()) fail(at.member("tag"), "a tag is not empty (leave it out for \"Untagged\")");
    object.setTag(std::move(tag));
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    Where l = at.member("layer");
    int layer = -1;
    if (it->is_string()) {
      layer = layers_.find(it->get_ref<const std::string&>());
      if (layer < 0) {
        // Unnamed layers have empty entries in the table; they are left out so that none can be
        // suggested.
        std::vector<std::string> named;
        for (const std::string& n : layers_.names)
          if (!n.empty()) named.push_back(n);
        fail(l, fmt::format("no layer is named \"{}\"{}", it->get_ref<const std::string&>(),
                            suggestion(closest(it->get_ref<const std::string&>(), named))));
      }
    } else if (it->is_number_integer()) {
      // Whole numbers only: 5 is accepted, while 5.0 is a floating-point number in Json and ends
      // in the last branch.
      layer = readInt(*it, l);
      if (layer < 0 || layer >= kLayerCount) fail(l, fmt::format("layer {} is outside 0..31", layer));
    } else {
      fail(l, fmt::format("expected a layer name or number 0..31, got {}", describe(*it)));
    }
    object.setLayer(layer);
  }
  if (auto it = desc.find("active"); it != desc.end()) object.setActive(readBool(*it, at.member("active")));
  if (auto it = desc.find("transform"); it != desc.end()) applyTransform(object, *it, at.member("transform"));
}

// Each part is optional and independent, so giving only "position" leaves rotation and scale as
// they were.
void ObjectBuilder::applyTransform(GameObject& object, const Json& desc, const Where& at) {
  requireObject(desc, at, "a transform {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
  allowOnly(desc, at, {"position", "rotation", "scale"});
  Transform& t = object.transform();
  if (auto it = desc.find("position"); it != desc.end()) t.setLocalPosition(readVec3(*it, at.member("position")));
  if (auto it = desc.find("rotation"); it != desc.end()) t.setLocalRotation(readRotation(*it, at.member("rotation")));
  if (auto it = desc.find("scale"); it != desc.end()) t.setLocalScale(readVec3(*it, at.member("scale")));
}

void ObjectBuilder::addComponent(GameObject& object, const Json& desc, const Where& at) {
  requireObject(desc, at, "a component {\"type\": NAME, \"fields\": {...}}");
  allowOnly(desc, at, {"type", "enabled", "fields"});
  auto typeIt = desc.find("type");
  if (typeIt == desc.end()) fail(at, "a component needs a \"type\"");
  std::string typeName = readString(*typeIt, at.member("type"));
  const TypeInfo* type = types_.find(typeName);
  if (!type) fail(at.member("type"), types_.unknown(typeName));
  // A type can be registered without a create function; such a component can be referred to and
  // overridden, but not listed here.
  if (!type->create) fail(at.member("type"), fmt::format("{} cannot be made from content", typeName));

  // Attached before its fields are written, because the writer asks the component for its object
  // to start relative paths from. Fields that are not listed keep the values the component was
  // created with.
  Component& component = object.attach(type->create(), type);
  if (auto it = desc.find("enabled"); it != desc.end()) component.setEnabled(readBool(*it, at.member("enabled")));
  auto fieldsIt = desc.find("fields");
  if (fieldsIt == desc.end()) return;
  Where fields = at.member("fields");
  requireObject(*fieldsIt, fields, "the component's fields {\"name\": VALUE, ...}");
  for (auto f = fieldsIt->begin(); f != fieldsIt->end(); ++f) {
    Where fieldAt = fields.member(f.key());
    const FieldInfo* field = type->field(f.key());
    if (!field) {
      std::vector<std::string> names;
      for (const FieldInfo& fi : type->fields) names.push_back(fi.name);
      fail(fieldAt, fmt::format("{} has no field \"{}\"{} (fields: {})", typeName, f.key(),
                                suggestion(closest(f.key(), names)), fieldList(*type)));
    }
    writer_.write(component, *field, f.value(), fieldAt);
  }
}

// Splits the key at the first '#' and then at the first '.': "Gun/Muzzle#AudioSource.volume" gives
// the path "Gun/Muzzle", the type "AudioSource" and the field "volume".
void ObjectBuilder::applyOverride(GameObject& root, const std::string& key, const Json& value, const Where& at) {
  std::size_t hash = key.find('#');
  if (hash == std::string::npos)
    fail(at, fmt::format("\"{}\" is not an override: write \"CHILD/PATH#Type.field\", \"#Type.field\" (the copy "
                         "itself) or \"CHILD/PATH#active\"",
                         key));
  std::string_view path = std::string_view(key).substr(0, hash);
  std::string_view member = std::string_view(key).substr(hash + 1);
  GameObject* target = &root;
  // An empty path, as in "#Text.text", leaves the target at the copy's root.
  if (!path.empty()) {
    Ref<GameObject> found = root.transform().find(path);
    if (!found) fail(at, fmt::format("the copy of \"{}\" has no child at \"{}\"", root.name(), path));
    target = found.get();
  }
  // "active" belongs to the object and has no type before it, so it is handled before the dot is
  // required.
  if (member == "active") {
    target->setActive(readBool(value, at));
    return;
  }
  std::size_t dot = member.find('.');
  if (dot == std::string_view::npos)
    fail(at, fmt::format("\"{}\" is not an override: after '#' comes \"active\" or \"Type.field\"", key));
  std::string typeName(member.substr(0, dot));
  std::string fieldName(member.substr(dot + 1));
  // The result is used only to tell a misspelt type from a real one that this object happens not
  // to have.
  if (!types_.find(typeName)) fail(at, types_.unknown(typeName));
  Component* component = nullptr;
  for (const auto& c : target->components())
    if (c->typeName() == typeName) {
      component = c.get();
      break;
    }
  if (!component) fail(at, fmt::format("\"{}\" in the copy has no {}", target->name(), typeName));
  // Enabled is a property of every component, not an entry in the field table, so it is dealt with
  // before the lookup.
  if (fieldName == "enabled") {
    component->setEnabled(readBool(value, at));
    return;
  }
  const FieldInfo* field = component->type().field(fieldName);
  if (!field) {
    std::vector<std::string> names;
    for (const FieldInfo& fi : component->type().fields) names.push_back(fi.name);
    fail(at, fmt::format("{} has no field \"{}\"{} (fields: {})", typeName, fieldName,
                         suggestion(closest(fieldName, names)), fieldList(component->type())));
  }
  // Relative paths in the value start at the object that owns the component, not at the copy's
  // root.
  writer_.write(*component, *field, value, at);
}

}  // namespace bs::content
