/*
 * Ties scene components to the physics world. A collider enters the world on demand, once its
 * scene runs, and carries its own handle there as user data, which ray casts turn back into the
 * component. A rigid body attaches to the collider on its object when it awakes and holds back
 * forces until then. The character controller registers through the same path but with its own
 * description, and its moves carry positions both ways between transform and world.
 */
#include "platform/physics/scene/colliders.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/scene/scene_physics.h"

namespace bs {

namespace {

// Generation in the high half, index in the low: generation 3, index 5 gives 0x0000000300000005.
// The ray cast below unpacks it the same way, so the two must change together.
uint64_t packHandle(HandleId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

}  // namespace

// ---- colliders ---------------------------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      isStatic(other.isStatic),
      walkersOnly(other.walkersOnly) {}

Collider::~Collider() {
  // A collider that never registered has nothing in the world to take out.
  if (physics_ && !id_.empty()) {
    physics_->world().remove(id_);
    physics_->forget(*this);
  }
}

physics::Pose Collider::currentPose() const {
  Transform::WorldPose p = transform().worldPose();
  return {p.position, p.rotation, p.scale};
}

physics::ColliderId Collider::addTo(physics::World& world, const physics::ColliderDesc& desc) {
  return world.add(desc);
}

void Collider::ensureRegistered() {
  // Makes repeated calls harmless and leaves the collider unregistered until the scene runs, so
  // callers have to check registered() afterwards.
  if (registered() || !scene().running()) return;
  physics_ = &ScenePhysics::of(scene());
  physics::ColliderDesc desc;
  desc.shape = shape();
  desc.center = center;
  // The last* members record what the world was told; move() compares lastPose_ with the transform
  // to notice outside changes.
  desc.pose = lastPose_ = currentPose();
  desc.trigger = lastTrigger_ = isTrigger;
  desc.walkersOnly = walkersOnly;
  desc.layer = gameObject().layer();
  desc.enabled = lastEnabled_ = isActiveAndEnabled();
  desc.user = packHandle(handle());
  // addTo() is the step the character controller replaces. id_ is set before the collider is
  // handed to ScenePhysics.
  id_ = addTo(physics_->world(), desc);
  physics_->add(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return get<Rigidbody>(); }

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("isStatic", &SphereCollider::isStatic)
      .field("walkersOnly", &SphereCollider::walkersOnly)
      .field("radius", &SphereCollider::radius);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.field("isTrigger", &BoxCollider::isTrigger)
      .field("center", &BoxCollider::center)
      .field("isStatic", &BoxCollider::isStatic)
      .field("walkersOnly", &BoxCollider::walkersOnly)
      .field("size", &BoxCollider::size);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.field("isTrigger", &CapsuleCollider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("isStatic", &CapsuleCollider::isStatic)
      .field("walkersOnly", &CapsuleCollider::walkersOnly)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
}

// ---- rigid bodies ------------------------------------------------------------------------------------------

Rigidbody::~Rigidbody() {
  if (physics_) physics_->forgetBody(*this);
}

void Rigidbody::awake() {
  Ref<Collider> c = get<Collider>();
  if (!c) throwMissing("a collider on '" + gameObject().name() + "' for its rigid body");
  // The collider may not be in the world yet, and addBody() needs its id. If the scene is not
  // running, awake() ends here with collider_ unset, so addForce() goes on gathering.
  c->ensureRegistered();
  if (!c->registered()) return;
  collider_ = c;
  physics_ = c->physics_;
  physics_->world().addBody(c->id(), {mass, useGravity, {}});
  physics_->addBody(*this);
  // Hands over the forces gathered before awake(); the exchange zeroes the store so that they are
  // applied once.
  if (pendingForce_ != Vec3{}) c->physics_->world().addForce(c->id(), std::exchange(pendingForce_, Vec3{}));
}

void Rigidbody::addForce(Vec3 force) {
  // collider_ is empty until awake() binds it. Until then forces add up: (1,0,0) and (0,2,0) are
  // passed on together as (1,2,0).
  if (Collider* c = collider_.get()) c->physics_->world().addForce(c->id(), force);
  else pendingForce_ += force;
}

Vec3 Rigidbody::velocity() const {
  Collider* c = collider_.get();
  return c ? c->physics_->world().velocity(c->id()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  // Unlike a force, a velocity set before the body is bound is not stored for later.
  if (Collider* c = collider_.get()) c->physics_->world().setVelocity(c->id(), v);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass).field("useGravity", &Rigidbody::useGravity);
}

// ---- the character controller -------------------------------------------------------------------------------

physics::ColliderId CharacterController::addTo(physics::World& world, const physics::ColliderDesc& desc) {
  physics::ControllerDesc c;
  // Of the pose only the position is passed on; the capsule comes from this component's own radius
  // and height, not from desc.shape.
  c.position = desc.pose.position;
  c.center = center;
  c.radius = radius;
  c.height = height;
  c.stepOffset = stepOffset;
  c.slopeLimit = slopeLimit;
  c.skinWidth = skinWidth;
  c.layer = desc.layer;
  c.enabled = desc.enabled;
  c.user = desc.user;
  return world.addController(c);
}

physics::MoveResult CharacterController::move(Vec3 displacement) {
  ensureRegistered();
  if (!registered()) return {};
  physics::World& world = physics_->world();
  Vec3 here = transform().position();
  // A transform that differs from the last known position was set from outside. Without the
  // teleport the move would start from the world's old place, and writing the result back would
  // undo the game's placement.
  if (here != lastPose_.position) world.teleport(id_, here);  // the game placed the body
  physics::MoveResult r = world.move(id_, displacement);
  transform().setPosition(r.position);
  // Without this the next move() would take its own result for a placement by the game and
  // teleport again.
  lastPose_.position = r.position;
  return r;
}

bool CharacterController::isGrounded() const { return registered() && physics_->world().isGrounded(id_); }

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  t.field("center", &CharacterController::center)
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
}

// ---- queries ----------------------------------------------------------------------------------------------

bool raycast(Scene& scene, Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask) {
  auto* physics = dynamic_cast<ScenePhysics*>(scene.physics());
  if (!physics) return false;
  auto colliderOf = [](const physics::RayHit& h) {
    // The cast relies on user holding a collider's handle, as ensureRegistered() packs it.
    return static_cast<Collider*>(gHandles.lookup({static_cast<uint32_t>(h.user), static_cast<uint32_t>(h.user >> 32)}));
  };
  auto accept = [&](const physics::RayHit& h) {
    // Turns away a hit whose handle finds no collider or whose object is already marked destroyed;
    // hit is written only on acceptance.
    Collider* c = colliderOf(h);
    if (!c || c->gameObject().destroyed()) return false;
    hit = {c, h.distance, h.point, h.normal};
    return true;
  };
  std::optional<physics::RayHit> closest = physics->world().raycast(origin, direction, maxDistance, mask);
  if (!closest) return false;
  // The single cast settles the usual case. The costlier full list is gathered only after a
  // rejection, and since it is sorted by distance, the first one accepted is the nearest that
  // remains.
  if (accept(*closest)) return true;
  // The closest one is going at the end of this frame: look past it.
  for (const physics::RayHit& h : physics->world().raycastAll(origin, direction, maxDistance, mask))
    if (accept(h)) return true;
  return false;
}

physics::LayerNames& layerNames() {
  // Position in the list is the layer index, so Default is 0 and Water is 4; inserting a name
  // would shift those after it.
  static physics::LayerNames names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}

int nameToLayer(std::string_view name) { return layerNames().nameToLayer(name); }

}  // namespace bs
