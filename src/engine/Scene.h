#pragma once
// A loaded scene: a name, a build index and the root objects it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

class Scene {
 public:
  Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex), _id(s_nextId++) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  // Unique for the program's run: tells a scene from a later one at the same address.
  uint64_t id() const { return _id; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
  int rootCount() const { return static_cast<int>(_roots.size()); }

  // Takes ownership of a root object; a detached object comes to life (Awake, OnEnable).
  GameObject* AddRoot(std::unique_ptr<GameObject> object);
  // Takes several detached roots at once: all are in the scene before the first Awake runs, so
  // an Awake can find any object of a freshly loaded scene file.
  void AddRoots(std::vector<std::unique_ptr<GameObject>> objects);

 private:
  friend class World;
  friend class Transform;
  friend class GameObject;
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  std::string _name;
  int _buildIndex;
  uint64_t _id;
  inline static uint64_t s_nextId = 1;
  std::vector<std::unique_ptr<GameObject>> _roots;
};
