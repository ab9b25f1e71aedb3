/*
 * Enters the rigid body, the collider types and the joint types in the shared ComponentRegistry,
 * each under a fixed string.
 */
#include "engine/physics/Registration.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

void RegisterPhysicsComponents() {
  auto& registry = ComponentRegistry::Instance();
  // The string is separate from the C++ type, so renaming a class does not change the name it is
  // registered under.
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<HingeJoint>("HingeJoint");
  registry.Register<ConeTwistJoint>("ConeTwistJoint");
}
