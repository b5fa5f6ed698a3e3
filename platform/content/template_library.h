#pragma once
// The templates (content/templates/<name>.json, one object each) in the engine's template scene. A template loads
// on first use; it may contain copies of other templates and refer to any template, itself included, but it
// cannot contain a copy of itself.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/project.h"
#include "platform/content/type_index.h"
#include "platform/scene/game_object.h"

namespace bs::content {

class TemplateLibrary {
 public:
  TemplateLibrary(Scene& into, std::string folder, const TypeIndex& types, const Layers& layers)
      : into_(into), folder_(std::move(folder)), types_(types), layers_(layers) {}

  // The template's root, for a field to refer to; nullptr (with `why`) when there is no such template. A broken
  // template file throws its ContentError.
  GameObject* forReference(std::string_view name, std::string& why) { return get(name, why, false); }
  // The template's root, complete, to be copied into another object tree.
  GameObject* forEmbedding(std::string_view name, std::string& why) { return get(name, why, true); }

  // The names of the template files in the folder, sorted.
  std::vector<std::string> names() const;
  // Loads every template file; throws the first error.
  void loadAll();
  std::size_t loadedCount() const { return entries_.size(); }
  // The name of the template whose root `object` is, or "".
  std::string nameOf(const GameObject& object) const;

 private:
  enum class State { Building, Resolving, Ready };
  struct Entry {
    Ref<GameObject> root;
    State state = State::Building;
  };
  GameObject* get(std::string_view name, std::string& why, bool embedding);
  GameObject* load(const std::string& name);

  Scene& into_;
  std::string folder_;
  const TypeIndex& types_;
  const Layers& layers_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bs::content
