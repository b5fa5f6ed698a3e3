/*
 * Ties components to their object and scene, and carries activation down the tree. attach() fills
 * in a component's links before handing it to the scene, which lists it and may awake it at once.
 * setActive() starts a walk through the descendants that stops wherever the effective state stays
 * the same.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/scene.h"

namespace bs {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Component& GameObject::attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  c.classId_ = classIdOf(typeid(c));
  // Taken before the push, when the count so far equals the index the component is about to get.
  c.placeOnObject_ = static_cast<uint32_t>(components_.size());
  components_.push_back(std::move(component));
  scene_->onAttached(c);
  return c;
}

Component* GameObject::componentOfType(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->type_ == &type) return c.get();
  return nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* parent = transform_.parentObject();
  refreshActiveInHierarchy(!parent || parent->activeInHierarchy_);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Children depend on this result alone, so an unchanged one needs no walk below.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (const auto& c : components_) c->refreshStepping();
  if (now) scene_->onBecameActive(*this);
  for (GameObject* child : transform_.children()) child->refreshActiveInHierarchy(now);
}

std::string GameObject::path() const {
  std::string p;
  for (const GameObject* o = this; o; o = o->transform_.parentObject()) p.insert(0, "/" + o->name_);
  return p;
}

Object* asObject(GameObject& object) { return &object; }

Object* firstComponentWhere(GameObject& object, bool (*matches)(const Component*)) {
  for (const auto& c : object.components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

}  // namespace bs
