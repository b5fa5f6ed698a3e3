/*
 * Walks a scene document depth first and notes where its components and its copies' overrides set
 * references or bindings, as JSON pointers. The type index decides what counts: a field is
 * reported by its declared kind, not by how its value looks, and unknown types or fields are
 * passed over. Removal later resolves such a pointer, saves the value and takes it out, then
 * restores it in its destructor. Both halves rely on the same pointer escaping, so what the walk
 * writes the removal must be able to split and unescape.
 */
#include "reference_sites.h"

#include <stdexcept>

namespace bs::test {

namespace {

using content::Json;

// Escapes a key as one JSON pointer token: "Gun/Muzzle#Shooter.target" becomes
// "Gun~1Muzzle#Shooter.target". Without it the slash would read as a step down into the document.
// Going character by character keeps the added '~' from being escaped again.
std::string escaped(const std::string& key) {
  std::string out;
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

class Finder {
 public:
  explicit Finder(const content::TypeIndex& types) : types_(types) {}

  void objects(const Json& list, const std::string& pointer, const std::string& parentPath) {
    if (!list.is_array()) return;
    for (std::size_t i = 0; i < list.size(); ++i) object(list[i], pointer + "/" + std::to_string(i), parentPath);
  }

  std::vector<ReferenceSite> sites;

 private:
  void object(const Json& o, const std::string& pointer, const std::string& parentPath) {
    // A copy without a name of its own goes by its template's name; with neither, the path ends in
    // an empty part.
    std::string name = o.value("name", o.value("template", std::string()));
    std::string path = parentPath + "/" + name;
    if (auto components = o.find("components"); components != o.end())
      for (std::size_t j = 0; j < components->size(); ++j) component((*components)[j], pointer + "/components/" + std::to_string(j), path);
    if (auto overrides = o.find("overrides"); overrides != o.end())
      for (auto it = overrides->begin(); it != overrides->end(); ++it) override(it.key(), it.value(), pointer, path);
    if (auto children = o.find("children"); children != o.end()) objects(*children, pointer + "/children", path);
  }

  void component(const Json& c, const std::string& pointer, const std::string& holder) {
    const TypeInfo* type = types_.find(c.value("type", std::string()));
    auto fields = c.find("fields");
    if (!type || fields == c.end()) return;
    for (auto it = fields->begin(); it != fields->end(); ++it)
      if (const FieldInfo* field = type->field(it.key()))
        value(it.value(), *field->type, pointer + "/fields/" + escaped(it.key()), holder, type->name + "." + it.key());
  }

  // "Gun/Muzzle#Shooter.target": a field of a component inside the copy.
  void override(const std::string& key, const Json& v, const std::string& pointer, const std::string& copyPath) {
    // The dot is looked for only from the '#' on, so a dot in an object's name does no harm. In
    // "Gun/Muzzle#Shooter.target" the hash is at 10 and the dot at 18, giving type "Shooter" and
    // field "target".
    std::size_t hash = key.find('#'), dot = key.find('.', hash);
    if (hash == std::string::npos || dot == std::string::npos) return;
    const TypeInfo* type = types_.find(key.substr(hash + 1, dot - hash - 1));
    const FieldInfo* field = type ? type->field(key.substr(dot + 1)) : nullptr;
    if (!field) return;
    std::string inside = key.substr(0, hash);
    value(v, *field->type, pointer + "/overrides/" + escaped(key), inside.empty() ? copyPath : copyPath + "/" + inside,
          key);
  }

  void value(const Json& v, const FieldType& type, const std::string& pointer, const std::string& holder,
             const std::string& field) {
    // Arrays recurse with their element type, so element 3 of a list adds "/3" to the pointer and
    // "[3]" to the field name. A null reference is skipped because removing it would change
    // nothing.
    switch (type.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
      case FieldKind::Prefab:
        if (!v.is_null()) sites.push_back({pointer, holder, field, false});
        return;
      case FieldKind::Handler:
        sites.push_back({pointer, holder, field, true});
        return;
      case FieldKind::Array:
        if (!v.is_array()) return;
        for (std::size_t i = 0; i < v.size(); ++i)
          value(v[i], *type.element, pointer + "/" + std::to_string(i), holder, field + "[" + std::to_string(i) + "]");
        return;
      default: return;
    }
  }

  const content::TypeIndex& types_;
};

// A binding stands in a list (a button's onClick) or alone; either way it goes, and the field keeps its default.
Json::json_pointer parentOf(const std::string& pointer) { return Json::json_pointer(pointer.substr(0, pointer.rfind('/'))); }
std::string lastToken(const std::string& pointer) {
  // Undoes the escaping in one pass from left to right, so "~01" gives "~1" and not "/". Cutting
  // at the last slash is right because slashes inside a key are escaped.
  std::string token = pointer.substr(pointer.rfind('/') + 1), out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size()) out += token[++i] == '1' ? '/' : '~';
    else out += token[i];
  }
  return out;
}

}  // namespace

std::vector<ReferenceSite> referenceSites(const Json& scene, const content::TypeIndex& types) {
  Finder finder(types);
  if (scene.contains("objects")) finder.objects(scene["objects"], "/objects", "");
  return std::move(finder.sites);
}

// Keeps references to the scene and the site, so both must outlive it. The value is copied before
// it is overwritten or erased.
Removal::Removal(Json& scene, const ReferenceSite& site) : scene_(scene), site_(site) {
  Json& at = scene_.at(Json::json_pointer(site.pointer));
  saved_ = at;
  if (!site.binding) {
    at = nullptr;
    return;
  }
  // Erasing from an array moves the later elements down, so pointers to them are off by one while
  // this object lives. Removals from one list must therefore end in reverse order.
  Json& parent = scene_.at(parentOf(site.pointer));
  if (parent.is_array())
    parent.erase(std::stoul(lastToken(site.pointer)));
  else
    parent.erase(lastToken(site.pointer));
}

Removal::~Removal() {
  if (!site_.binding) {
    scene_.at(Json::json_pointer(site_.pointer)) = std::move(saved_);
    return;
  }
  // The parent is looked up again by pointer. Inserting at the old index gives the list its former
  // order back.
  Json& parent = scene_.at(parentOf(site_.pointer));
  if (parent.is_array())
    parent.insert(parent.begin() + static_cast<std::ptrdiff_t>(std::stoul(lastToken(site_.pointer))), std::move(saved_));
  else
    parent[lastToken(site_.pointer)] = std::move(saved_);
}

}  // namespace bs::test
