#pragma once
// Marks a collider tile that the ground made on a child object: a hit on it counts as a hit on
// the object that holds the scene's own collider (the block's object, for the face).
#include "engine/Component.h"
#include "engine/GameObject.h"

class GroundColliderTile : public Component {
 public:
  Handle<GameObject> standsFor;  // the object holding the scene's collider

  // The object a hit on `object` stands for: the tile's owner, or `object` itself.
  static GameObject* HitObject(GameObject* object) {
    if (auto* tile = object->GetComponent<GroundColliderTile>(); tile && tile->standsFor) return tile->standsFor.Get();
    return object;
  }
};
