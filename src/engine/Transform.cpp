/*
 * Turns local poses into world poses on demand and moves objects between parents. The getters for
 * matrix, position, rotation and scale each fill one cached part, asking the parent first, so a
 * read may climb to the root and leave parts cached on the way. The world setters convert into the
 * parent's space and go through the local setters, which drop the stale parts here and below.
 * SetParent hands over the owning pointer, optionally restores the world pose, and tells the World
 * last if the object's active state changed.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

// Drops the cached parts here and in each descendant that holds some. A skipped child's version
// does not rise, which is enough for worldPoseVersion: reading its position or rotation would have
// cached a part, and the next change then reaches it.
void Transform::Forget() {
  _cached = 0;
  ++_worldPoseVersion;
  for (auto& child : _gameObject->_children)
    if (child->_transform._cached) child->_transform.Forget();  // one holding nothing has nothing below
}

void Transform::WorldPoseChanged() {
  if (_cached)
    Forget();
  else
    ++_worldPoseVersion;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  if (!(_cached & kMatrix)) {
    Matrix4x4 local = Math::TRS(_localPosition, _localRotation, _localScale);
    GameObject* p = _gameObject->_parent;
    // The parent's matrix stands on the left, so a point is first placed by the local pose and
    // then by the ancestors.
    _localToWorld = p ? p->_transform.localToWorldMatrix() * local : local;
    _cached |= kMatrix;
  }
  return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  if (!(_cached & kPosition)) {
    GameObject* p = _gameObject->_parent;
    // Needs the parent's matrix, not this object's own, so reading a position leaves kMatrix unset
    // here but set in the parent.
    _position = p ? p->_transform.TransformPoint(_localPosition) : _localPosition;
    _cached |= kPosition;
  }
  return _position;
}

void Transform::SetPosition(const Vector3& pos) {
  GameObject* p = _gameObject->_parent;
  SetLocalPosition(p ? p->_transform.InverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
  if (!(_cached & kRotation)) {
    GameObject* p = _gameObject->_parent;
    _rotation = p ? p->_transform.rotation() * _localRotation : _localRotation;
    _cached |= kRotation;
  }
  return _rotation;
}

void Transform::SetRotation(const Quaternion& q) {
  GameObject* p = _gameObject->_parent;
  // World rotation is parent times local, so the local one is the parent's inverse times q.
  // Normalizing removes the rounding error of that product; a root takes q as given.
  SetLocalRotation(p ? glm::normalize(Math::Inverse(p->_transform.rotation()) * q) : q);
}

Vector3 Transform::lossyScale() const {
  if (!(_cached & kScale)) {
    GameObject* p = _gameObject->_parent;
    // Multiplied axis by axis: a parent of (2, 1, 1) over a local (3, 1, 1) gives (6, 1, 1).
    _lossyScale = p ? p->_transform.lossyScale() * _localScale : _localScale;
    _cached |= kScale;
  }
  return _lossyScale;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Math::MultiplyPoint(worldToLocalMatrix(), p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Math::MultiplyVector(worldToLocalMatrix(), v);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  Vector3 dir = worldTarget - position();
  // A target at this very position gives no direction, so the rotation stays as it was.
  if (Math::SqrMagnitude(dir) > 0.0f) SetRotation(Math::LookRotation(dir, up));
}

Transform* Transform::parent() const {
  GameObject* p = _gameObject->_parent;
  return p ? &p->_transform : nullptr;
}

int Transform::childCount() const { return static_cast<int>(_gameObject->_children.size()); }

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount() && "Transform::GetChild: index out of range; check childCount()");
  return &_gameObject->_children[static_cast<size_t>(index)]->_transform;
}

Transform* Transform::Find(const std::string& name) const {
  for (auto& c : _gameObject->_children)
    if (c->name == name) return &c->_transform;
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

// An object counts as its own child here, which is how SetParent's assert also refuses an object
// as its own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject* p = _gameObject->_parent;
  if (!p && !_gameObject->_scene) return 0;  // a detached root stands alone
  const auto& list = p ? p->_children : _gameObject->_scene->_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == _gameObject) return static_cast<int>(i);
  return 0;
}

void Transform::SetParent(Transform* newParentTransform, bool worldPositionStays) {
  GameObject* self = _gameObject;
  GameObject* newParent = newParentTransform ? newParentTransform->_gameObject : nullptr;
  // Naming the present parent again changes nothing, not even the place among the siblings.
  if (newParent == self->_parent) return;
  assert(!(newParentTransform && newParentTransform->IsChildOf(this)) &&
         "Transform::SetParent: the new parent is this object or one of its children");
  Scene* scene = self->scene();
  assert((self->_parent || self->_scene) &&
         "Transform::SetParent on a detached root: use GameObject::AddChild while building detached objects");
  assert(!(newParent && self->_live && !newParent->_live) &&
         "Transform::SetParent: cannot move a live object under a detached one");

  // The world pose and active state must be read while the old parent link still stands;
  // afterwards they would be worked out from the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = self->activeInHierarchy();

  // Take ownership out of the old owner.
  std::unique_ptr<GameObject> owned;
  if (self->_parent) {
    auto& siblings = self->_parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == self; });
    // The pointer is moved out before its slot is erased; erasing a slot that still owned the
    // object would delete it.
    owned = std::move(*it);
    siblings.erase(it);
    self->_parent = nullptr;
  } else {
    owned = self->_scene->TakeRoot(self);
  }

  // Hand it to the new owner.
  if (newParent) {
    self->_parent = newParent;
    // The object becomes the last child of its new parent.
    newParent->_children.push_back(std::move(owned));
  } else {
    scene->_roots.push_back(std::move(owned));
    self->_scene = scene;
  }
  WorldPoseChanged();  // what it cached came from the old parent
  self->RefreshActiveInHierarchy();
  if (self->_live) World::Current().NoteHierarchyMove();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = newParent ? newParent->_transform.lossyScale() : Vector3(1.0f);
    // Undoes the new parent's scale: a world scale of 6 under a parent of 2 gives a local 3. An
    // axis the parent flattens to 0 gets 0 instead of a division by zero.
    _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
  }
  // _localScale was written directly above, without SetLocalScale, so the cached parts are dropped
  // here.
  WorldPoseChanged();

  // Comes last so that the callbacks see the final parent and pose. They may destroy the object,
  // and nothing touches it after either call.
  if (self->_live) {
    bool nowActive = self->activeInHierarchy();
    if (wasActive && !nowActive) World::Current().Deactivate(*self);
    if (!wasActive && nowActive) World::Current().Activate(*self);
  }
}
