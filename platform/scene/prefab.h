#pragma once
// A template (prefab): an object tree kept outside the running scene, copied by spawn().
#include "platform/scene/handle.h"

namespace bs {

class GameObject;

class Prefab {
 public:
  Prefab() = default;
  explicit Prefab(GameObject* root) : root_(root) {}
  GameObject& root() const { return *root_; }  // an unset template ends the callback
  bool alive() const { return root_.alive(); }
  const Ref<GameObject>& ref() const { return root_; }
  friend bool operator==(const Prefab&, const Prefab&) = default;

 private:
  Ref<GameObject> root_;
};

}  // namespace bs
