#pragma once
// A loaded scene: a name, a build index and the root objects it owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

class Scene {
 public:
  Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
  int rootCount() const { return static_cast<int>(_roots.size()); }

  // Takes ownership of a root object; a detached object comes to life (Awake, OnEnable).
  GameObject* AddRoot(std::unique_ptr<GameObject> object);

 private:
  friend class World;
  friend class Transform;
  friend class GameObject;
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  std::string _name;
  int _buildIndex;
  std::vector<std::unique_ptr<GameObject>> _roots;
};
