#pragma once
// A scene object: name, tag, layer, active flag, transform, children and components. Owned by its scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/transform.h"

namespace bs {

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation reaches the children; components that become active for the first time start before their
  // first per-frame step.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  // Add a component made in code. Content adds its components through the type registry.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned), &typeInfoOf<T>());
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component, const TypeInfo* type);
  // Room for this many components and children, so that copying a tree grows no list one step at a time.
  void reserve(std::size_t components, std::size_t children) {
    components_.reserve(components);
    transform_.children_.reserve(children);
  }

  // First component of type T (or derived from it), or an empty handle.
  template <class T>
  Ref<T> get() const {
    for (const auto& c : components_)
      if (c->is<T>()) return Ref<T>(static_cast<T*>(c.get()));
    return {};
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->is<T>()) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  // First component of type T on this object or any descendant (depth first), active or not.
  template <class T>
  Ref<T> getInChildren() const {
    if (auto r = get<T>()) return r;
    for (GameObject* child : transform_.children())
      if (auto r = child->getInChildren<T>()) return r;
    return {};
  }
  Component* componentOfType(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // "/Root/Child/Leaf" within the scene.
  std::string path() const;
  bool destroyed() const { return destroyed_; }
  // Where the object sits in its scene's table (Scene::objectAt): the same in every run of the same play.
  std::size_t slot() const { return slot_; }

 private:
  friend class Scene;
  friend class Transform;
  void refreshActiveInHierarchy(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;  // marked; removed at the end of the frame
  std::size_t slot_ = 0;    // index in the scene's table
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T> Component::get() const {
  return object_->get<T>();
}

}  // namespace bs
