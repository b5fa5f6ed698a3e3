/*
 * Adds the physics component classes to the registry it is given, each under a string equal to its
 * class name, and keeps no state of its own.
 */
#include "platform/physics/scene/register_physics_types.h"

#include "platform/physics/scene/colliders.h"
#include "platform/physics/scene/first_person.h"

namespace bs {

void registerPhysicsTypes(TypeRegistry& types) {
  types.add<SphereCollider>("SphereCollider");
  types.add<BoxCollider>("BoxCollider");
  types.add<CapsuleCollider>("CapsuleCollider");
  types.add<Rigidbody>("Rigidbody");
  types.add<CharacterController>("CharacterController");
  types.add<FirstPersonBody>("FirstPersonBody");  // after the controller it drives
}

}  // namespace bs
