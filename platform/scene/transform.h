#pragma once
// Where an object is: a local pose under its parent, and the world pose derived from the chain of parents.
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/fwd.h"
#include "platform/scene/handle.h"

namespace bs {

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  void setLocalRotation(Quat q) { localRotation_ = q; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  // All three in one walk up the parents, for a caller that needs more than one of them.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  WorldPose worldPose() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  // Turn about the object's own axes by Euler angles in degrees.
  void rotate(Vec3 eulerDeg) { localRotation_ = normalized(localRotation_ * Quat::euler(eulerDeg)); }
  // Turn about one of the object's own axes.
  void rotate(Vec3 localAxis, float degrees) {
    localRotation_ = normalized(localRotation_ * Quat::axisAngle(localAxis, degrees));
  }
  void translate(Vec3 world) { setPosition(position() + world); }
  // Point the forward axis at a world point.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up()) { setRotation(Quat::lookRotation(target - position(), worldUp)); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Hierarchy. Parents and children are owned by the scene; these are views.
  GameObject* parentObject() const { return parent_; }
  Ref<GameObject> parent() const;
  GameObject& root() const;
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Ref<GameObject> child(int index) const;
  // Direct child with exactly this name, or an empty handle. A '/'-separated path walks down several levels.
  Ref<GameObject> find(std::string_view name) const;
  // Re-parent; by default the world pose is kept and the local pose recomputed.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  bool isChildOf(const GameObject& ancestor) const;

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  friend class Scene;
  // A new object's first parent: it has no siblings to leave and is in no root list.
  void linkUnder(GameObject& parent);
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace bs
