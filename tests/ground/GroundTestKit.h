#pragma once
// Small builders shared by the ground tests: a live ground block with face and border filters,
// and a check of the model's cross-reference invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/World.h"
#include "ground/Ground.h"

namespace groundtest {

inline Scene& ActiveScene() {
  World& world = World::Current();
  return world.activeScene() ? *world.activeScene() : world.CreateScene("Test");
}

struct Block {
  GameObject* object = nullptr;
  Ground* ground = nullptr;
  MeshFilter* face = nullptr;
  MeshFilter* border = nullptr;
  CustomMeshData& mesh() const { return *ground->customMeshData; }
  CustomPointData* P(int i, int j, int ny) const { return mesh().Points[static_cast<size_t>(i * (ny + 1) + j)]; }
  MeshPtr borderMesh() const { return border->mesh(); }
};

// A block built the way a scene file builds one: fields set before it comes to life.
inline Block MakeBlock(Vector3 scale, Vector3 position = Vector3(0.0f), Quaternion rotation = Math::Identity,
                       bool active = true) {
  auto object = GameObject::CreateDetached("Ground");
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalRotation(rotation);
  object->transform().SetLocalScale(scale);
  Block b;
  b.face = object->AddComponent<MeshFilter>();
  auto borderObject = GameObject::CreateDetached("Border");
  b.border = borderObject->AddComponent<MeshFilter>();
  object->AddChild(std::move(borderObject));
  b.ground = object->AddComponent<Ground>();
  b.ground->faceMeshFilter = b.face;
  b.ground->borderMeshFilter = b.border;
  object->SetActive(active);
  b.object = ActiveScene().AddRoot(std::move(object));
  return b;
}

// Every listed triangle is in each corner's list exactly once; every listed point is used by
// listed triangles only; no record is listed twice.
inline void ExpectConsistent(const CustomMeshData& mesh) {
  for (CustomTriangleData* t : mesh.Triangles) {
    EXPECT_TRUE(t->IsActive);
    for (CustomPointData* c : {t->Point1, t->Point2, t->Point3}) {
      EXPECT_EQ(std::count(c->Triangles.begin(), c->Triangles.end(), t), 1);
      EXPECT_EQ(std::count(mesh.Points.begin(), mesh.Points.end(), c), 1);
    }
  }
  for (CustomPointData* p : mesh.Points) {
    EXPECT_FALSE(p->Triangles.empty());
    for (CustomTriangleData* t : p->Triangles)
      EXPECT_EQ(std::count(mesh.Triangles.begin(), mesh.Triangles.end(), t), 1);
  }
}

// Geometric normal of a triangle: (b - a) x (c - a).
inline Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) { return Math::Cross(b - a, c - a); }

}  // namespace groundtest
