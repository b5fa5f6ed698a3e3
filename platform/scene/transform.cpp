/*
 * Derives world poses from local ones by recursing through parent_ to the root on each call, with
 * nothing cached, so a moved parent shows in its children at once. World setters go the other way,
 * converting through the parent's inverse. Each link is held twice, as parent_ in the child and as
 * an entry in the parent's children_, and both must change together.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace bs {

Transform::WorldPose Transform::worldPose() const {
  if (!parent_) return {localPosition_, localRotation_, localScale_};
  WorldPose p = parent_->transform_.worldPose();
  // Scale first, then rotate, then move: under an unrotated parent at x 10 with scale 2, local x 1
  // lands at 10 + 2 * 1 = 12.
  return {p.position + p.rotation * bs::scale(p.scale, localPosition_), p.rotation * localRotation_,
          bs::scale(p.scale, localScale_)};
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transform_.transformPoint(localPosition_);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->transform_.rotation() * localRotation_;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return bs::scale(parent_->transform_.lossyScale(), localScale_);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  WorldPose p = worldPose();
  return p.position + p.rotation * bs::scale(p.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  WorldPose p = worldPose();
  Vec3 v = inverse(p.rotation) * (world - p.position);
  // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, p.scale.x), div(v.y, p.scale.y), div(v.z, p.scale.z)};
}

void Transform::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->transform_.inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
  localRotation_ = parent_ ? normalized(inverse(parent_->transform_.rotation()) * world) : world;
}

Ref<GameObject> Transform::parent() const { return Ref<GameObject>(parent_); }

GameObject& Transform::root() const {
  GameObject* o = owner_;
  while (o->transform_.parent_) o = o->transform_.parent_;
  return *o;
}

Ref<GameObject> Transform::child(int index) const {
  if (index < 0 || index >= childCount())
    throwMissing("child " + std::to_string(index) + " of '" + owner_->name() + "', which has " +
                 std::to_string(childCount()));
  return Ref<GameObject>(children_[static_cast<std::size_t>(index)]);
}

Ref<GameObject> Transform::find(std::string_view name) const {
  const Transform* at = this;
  while (true) {
    std::size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    GameObject* found = nullptr;
    // The first child in order wins among equal names, and the walk does not go back to try
    // another: for "a/b" only the first "a" is searched for "b".
    for (GameObject* c : at->children_)
      if (c->name() == part) {
        found = c;
        break;
      }
    if (!found) return {};
    if (slash == std::string_view::npos) return Ref<GameObject>(found);
    at = &found->transform_;
    name.remove_prefix(slash + 1);
  }
}

void Transform::linkUnder(GameObject& parent) {
  parent_ = &parent;
  parent.transform_.children_.push_back(owner_);
  owner_->refreshActiveInHierarchy(parent.activeInHierarchy());
}

bool Transform::isChildOf(const GameObject& ancestor) const {
  // Starts at the object itself, so it counts as its own child; setParent relies on that to refuse
  // parenting an object to itself.
  for (const GameObject* o = owner_; o; o = o->transform_.parent_)
    if (o == &ancestor) return true;
  return false;
}

void Transform::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->transform_.isChildOf(*owner_)) return;  // would make a loop
  // Must be read while parent_ is still the old parent, since the pose is derived through it.
  WorldPose before = keepWorldPose ? worldPose() : WorldPose{};
  if (parent_) {
    auto& siblings = parent_->transform_.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
  }
  owner_->scene().adopt(*owner_, parent);
  parent_ = parent;
  if (parent_) parent_->transform_.children_.push_back(owner_);
  if (keepWorldPose) {
    setPosition(before.position);
    setRotation(before.rotation);
    // By now parent_ is the new parent, so world scale 6 under a parent of scale 2 is stored as 3.
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one(), scl = before.scale;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    localScale_ = {div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)};
  }
  owner_->refreshActiveInHierarchy(!parent_ || parent_->activeInHierarchy());
}

}  // namespace bs
