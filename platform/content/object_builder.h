#pragma once
// Builds scene objects from content, components and children included.
//
// An object:
//   {"name": "Canvas", "tag": "Untagged", "layer": "UI" (or 5), "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "Canvas", "enabled": true, "fields": {"sortOrder": 1}}],
//    "children": [ ...objects... ]}
// Only "name" is required; the transform is local to the parent.
//
// A copy of a template:
//   {"template": "enemy", "name": "Enemy1", "tag": .., "layer": .., "active": ..,
//    "transform": {...},
//    "overrides": {"Gun/Muzzle#AudioSource.volume": 0.5, "#Text.text": "Play", "Shield#active": false}}
// Override keys are "CHILD/PATH#Type.field", "CHILD/PATH#Type.enabled" or "CHILD/PATH#active", the path from the
// copy's root (empty for the root itself); the component is the first of that type on the object.
#include <functional>
#include <string_view>

#include "platform/content/field_writer.h"
#include "platform/content/project.h"

namespace bs::content {

// Objects nest at most this deep in one file, a root being at depth 1. A file nested deeper (no designer's is, but
// a damaged or generated one may be) would exhaust the stack while it is built.
inline constexpr int kMaxObjectDepth = 64;

class ObjectBuilder {
 public:
  ObjectBuilder(const TypeIndex& types, FieldWriter& writer, TemplateLibrary* templates, const Layers& layers)
      : types_(types), writer_(writer), templates_(templates), layers_(layers) {}

  // Builds the object described by `desc` into `scene` under `parent`. `defaultName` names an object that gives no
  // "name" (a template's root takes the template's name); `created` hears of the object as soon as it exists.
  GameObject& build(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                    std::string_view defaultName = {}, const std::function<void(GameObject&)>& created = {});

 private:
  GameObject& buildPlain(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                         std::string_view defaultName, const std::function<void(GameObject&)>& created);
  GameObject& buildCopy(Scene& scene, const Json& desc, const Where& at, GameObject* parent,
                        const std::function<void(GameObject&)>& created);
  void applyCommon(GameObject& object, const Json& desc, const Where& at);
  void applyTransform(GameObject& object, const Json& desc, const Where& at);
  void addComponent(GameObject& object, const Json& desc, const Where& at);
  void applyOverride(GameObject& root, const std::string& key, const Json& value, const Where& at);

  const TypeIndex& types_;
  FieldWriter& writer_;
  TemplateLibrary* templates_;
  const Layers& layers_;
  int depth_ = 1;  // of the object being built
};

}  // namespace bs::content
