// One physics step and the write-back of its result to the objects' transforms.
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {
int DepthOf(const GameObject& o) {
  int depth = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// After writing a body's object: the pose it now has, and its version, so the next SyncPoses
// knows the two match without reading the pose again. Reading it here fills the transform's
// cache, so any later move (its own or an ancestor's) changes the version.
void Synced(BodyState& b, const GameObject& go) {
  b.syncedObjectPose = ObjectPose(go);
  b.poseChecked = true;
  b.checkedPoseVersion = go.transform().worldPoseVersion();
}
}  // namespace

void PhysicsWorld::Impl::Step(float dt) {
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& rb = *b->rb;
    if (!b->kinematic()) {
      // Velocities set by game code skip Bullet's axis factors; hold the frozen axes here.
      rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
      rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    }
    b->preStepVelocity = rb.getLinearVelocity();
    b->preStepPose = rb.getWorldTransform();
  }
  world.stepSimulation(dt, 0, dt);
}

void PhysicsWorld::Impl::WriteBack(float dt) {
  // Parents first: writing a body's object moves the objects below it, so a body below another
  // (a limb under the torso) writes after it and ends where its own body is.
  std::vector<BodyState*>& order = writeBackOrder;
  order.clear();
  for (BodyState* b : bodies) {
    if (!b->inWorld) continue;
    b->depth = DepthOf(b->gameObject());
    order.push_back(b);
  }
  std::stable_sort(order.begin(), order.end(), [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });

  for (BodyState* b : order) {
    btRigidBody& rb = *b->rb;
    GameObject& go = b->gameObject();
    if (b->kinematic()) {
      // Kinematic bodies go where they were told; only a MovePosition/MoveRotation moves the object.
      // One below a body written just now follows its new transform in the next step.
      if (b->movedKinematic) {
        const btTransform& p = b->moveObjectPose;
        go.transform().SetPositionAndRotation(ToVec(p.getOrigin()), ToQuat(p.getRotation()));
        Synced(*b, go);
        b->movedKinematic = false;
      }
      continue;
    }
    if (!rb.isActive()) {
      // A sleeping body stays put, unless a body above it just carried its object away.
      if (!(ObjectPose(go) == b->syncedObjectPose)) {
        btTransform objectPose = rb.getWorldTransform() * b->offset.inverse();
        go.transform().SetPositionAndRotation(ToVec(objectPose.getOrigin()), ToQuat(objectPose.getRotation()));
        Synced(*b, go);
      }
      continue;
    }
    btTransform pose = rb.getWorldTransform();
    const btVector3& lf = rb.getLinearFactor();
    const btVector3& af = rb.getAngularFactor();
    bool adjusted = false;
    btVector3 origin = pose.getOrigin();
    for (int axis = 0; axis < 3; ++axis)
      if (lf[axis] == 0 && origin[axis] != b->preStepPose.getOrigin()[axis]) {
        origin[axis] = b->preStepPose.getOrigin()[axis];
        adjusted = true;
      }
    pose.setOrigin(origin);
    if (af.isZero() && !(pose.getBasis() == b->preStepPose.getBasis())) {
      pose.setBasis(b->preStepPose.getBasis());
      adjusted = true;
    }
    if (adjusted) {
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
    }
    btVector3 v = rb.getLinearVelocity() * lf;
    btVector3 w = rb.getAngularVelocity() * af;
    v *= 1.0f / (1.0f + b->rigidbody->drag() * dt);
    w *= 1.0f / (1.0f + b->rigidbody->angularDrag() * dt);
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    btTransform objectPose = pose * b->offset.inverse();
    go.transform().SetPositionAndRotation(ToVec(objectPose.getOrigin()), ToQuat(objectPose.getRotation()));
    Synced(*b, go);
  }
}
