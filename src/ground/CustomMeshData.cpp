/*
 * Holds a face grid whose triangles share corner points and turns it into two meshes, the face and
 * its walls. A press selects points here, which marks them as chosen and as border points; the
 * caller then switches triangles off and moves points. SetDataToMesh purges what was switched off,
 * writes the face and builds a wall along each edge that joins two border points, so the flags set
 * during selection decide where walls appear. World and local conversions use cached matrices, so
 * RefreshTransform has to run after the owner moves.
 */
#include "ground/CustomMeshData.h"

#include <algorithm>
#include <cassert>

#include "ground/Ground.h"

CustomPointData* CustomMeshData::CreatePoint() {
  // Emission resets vertex indices by walking Points, so a corner that is never listed there would
  // keep its index from the previous mesh.
  CustomPointData* point = _facePoints.Create();
  point->FromMesh = this;
  return point;
}

CustomTriangleData* CustomMeshData::CreateTriangle(CustomPointData* p1, CustomPointData* p2, CustomPointData* p3) {
  assert(p1 && p2 && p3 && "CustomMeshData::CreateTriangle: every corner must be a point of this mesh");
  CustomTriangleData* triangle = _faceTriangles.Create();
  triangle->Point1 = p1;
  triangle->Point2 = p2;
  triangle->Point3 = p3;
  triangle->FromMesh = this;
  // These back links let a press walk from a chosen point to its triangles; DeleteInactive undoes
  // them through the same three corners.
  p1->Triangles.push_back(triangle);
  p2->Triangles.push_back(triangle);
  p3->Triangles.push_back(triangle);
  Triangles.push_back(triangle);
  return triangle;
}

std::vector<CustomPointData*> CustomMeshData::GetActivePoints() const {
  std::vector<CustomPointData*> out;
  out.reserve(Points.size());
  for (CustomPointData* p : Points)
    if (p->IsActive) out.push_back(p);
  return out;
}

std::vector<CustomTriangleData*> CustomMeshData::GetActiveTriangles() const {
  std::vector<CustomTriangleData*> out;
  out.reserve(Triangles.size());
  for (CustomTriangleData* t : Triangles)
    if (t->IsActive) out.push_back(t);
  return out;
}

void CustomMeshData::ResetAllBuffers() {
  for (CustomPointData* p : Points) {
    p->Distance_Buffer = -1.0f;
    p->IsChosen_Buffer = false;
    p->NewLocalPosition_Buffer = Vector3(0.0f);
  }
}

const std::vector<CustomPointData*>& CustomMeshData::GetChosenPoints(const Vector3& globalPos, float radius) {
  // Measured from the last point to the first; kept points are collected backwards and
  // turned round at the end, which keeps them in Points order without erasing from the middle.
  _chosenPoints_Buffer.clear();
  for (size_t i = Points.size(); i-- > 0;) {
    CustomPointData* p = Points[i];
    if (!p->IsActive) continue;
    float distance = p->CalculateBufferDistanceToPoint(globalPos);
    // The sphere is open: with radius 0.5 a point at 0.49 is kept and one at exactly 0.5 is not,
    // and a radius of zero keeps nothing.
    if (radius <= distance) continue;
    p->IsChosen_Buffer = true;
    // Unlike the chosen flag, this one is not taken back by the next reset, so the rim of an old
    // hole keeps its walls.
    p->IsBorderPoint = true;
    _chosenPoints_Buffer.push_back(p);
  }
  std::reverse(_chosenPoints_Buffer.begin(), _chosenPoints_Buffer.end());
  return _chosenPoints_Buffer;
}

const std::vector<CustomPointData*>& CustomMeshData::ResetAndGetChosenPoints(const Vector3& globalPos, float radius) {
  _chosenPoints_Buffer.clear();
  for (size_t i = Points.size(); i-- > 0;) {
    CustomPointData* p = Points[i];
    // The reset comes before the activity test so that inactive points lose the last press's marks
    // too; their distance goes back to -1 because none is measured for them.
    p->IsChosen_Buffer = false;
    p->NewLocalPosition_Buffer = Vector3(0.0f);
    if (!p->IsActive) {
      p->Distance_Buffer = -1.0f;
      continue;
    }
    float distance = p->CalculateBufferDistanceToPoint(globalPos);
    if (radius <= distance) continue;
    p->IsChosen_Buffer = true;
    p->IsBorderPoint = true;
    _chosenPoints_Buffer.push_back(p);
  }
  std::reverse(_chosenPoints_Buffer.begin(), _chosenPoints_Buffer.end());
  return _chosenPoints_Buffer;
}

void CustomMeshData::DeleteInactive() {
  // Unlinking every inactive triangle from its corners and then compacting both lists gives
  // the same lists, in the same order, as removing the records one at a time from the back,
  // without shifting the lists once per removed record.
  bool anyInactive = false;
  for (size_t i = Triangles.size(); i-- > 0;) {
    CustomTriangleData* t = Triangles[i];
    if (t->IsActive) continue;
    anyInactive = true;
    // Unlinking has to come before the compaction: the point purge below looks for empty triangle
    // lists, and a dead triangle left in one would keep its point alive.
    t->Point1->Triangles.Remove(t);
    t->Point2->Triangles.Remove(t);
    t->Point3->Triangles.Remove(t);
  }
  if (!anyInactive) return;
  // Only the list entries go; the arenas that hold the records are not touched here.
  std::erase_if(Triangles, [](const CustomTriangleData* t) { return !t->IsActive; });
  // Every listed point had a triangle before; the ones left with none were used only by purged ones.
  std::erase_if(Points, [](const CustomPointData* p) { return p->Triangles.empty(); });
}

void CustomMeshData::SetDataToMesh(Mesh& faceMesh, Mesh& borderMesh) {
  DeleteInactive();

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  vertices.reserve(Points.size());
  normals.reserve(Points.size());
  uvs.reserve(Points.size());
  indices.reserve(Triangles.size() * 3);

  // -1 stands for "not written in this emission"; an index left from the last one would point into
  // a different vertex list.
  for (CustomPointData* p : Points) p->FirstIndexInMesh_Buffer = -1;
  int32_t count = 0;
  for (CustomTriangleData* t : Triangles) {
    if (!t->IsActive) continue;
    for (CustomPointData* corner : {t->Point1, t->Point2, t->Point3}) {
      // The first triangle to use a corner writes its vertex and later ones reuse the index: two
      // triangles of one cell share two corners, giving 4 vertices and 6 indices.
      if (corner->FirstIndexInMesh_Buffer == -1) {
        vertices.push_back(corner->LocalPosition);
        normals.push_back(corner->Normal);
        uvs.push_back(corner->UV);
        corner->FirstIndexInMesh_Buffer = count++;
      }
      indices.push_back(static_cast<uint32_t>(corner->FirstIndexInMesh_Buffer));
    }
  }
  faceMesh.SetVertices(std::move(vertices));
  faceMesh.SetNormals(std::move(normals));
  faceMesh.SetUVs(0, std::move(uvs));
  faceMesh.SetTriangles(std::move(indices));

  // The wall lists still describe the previous face until this call, and the loop below reads
  // them.
  RecalculateBorders();

  std::vector<Vector3> wallVertices, wallNormals;
  std::vector<Vector2> wallUVs;
  std::vector<uint32_t> wallIndices;
  wallVertices.reserve(BorderTriangles.size() * 3);
  wallNormals.reserve(BorderTriangles.size() * 3);
  wallUVs.reserve(BorderTriangles.size() * 3);
  wallIndices.reserve(BorderTriangles.size() * 3);
  // Wall vertices are not shared between triangles: the first triangle takes indices 0, 1, 2 and
  // the second 3, 4, 5, in BorderTriangles order.
  uint32_t k = 0;
  for (CustomTriangleData* t : BorderTriangles) {
    if (!t->IsActive) continue;
    for (CustomPointData* corner : {t->Point1, t->Point2, t->Point3}) {
      wallVertices.push_back(corner->LocalPosition);
      wallNormals.push_back(corner->Normal);
      wallUVs.push_back(corner->UV);
    }
    wallIndices.push_back(3 * k);
    wallIndices.push_back(3 * k + 1);
    wallIndices.push_back(3 * k + 2);
    ++k;
  }
  borderMesh.SetVertices(std::move(wallVertices));
  borderMesh.SetNormals(std::move(wallNormals));
  borderMesh.SetUVs(0, std::move(wallUVs));
  borderMesh.SetTriangles(std::move(wallIndices));
}

void CustomMeshData::RecalculateBorders() {
  // The lists point into the wall arenas, so both are emptied together; wall pointers kept from an
  // earlier rebuild must not be used after this.
  BorderPoints.clear();
  BorderTriangles.clear();
  _wallPoints.Clear();
  _wallTriangles.Clear();
  _edges_Buffer.clear();
  _edgeCells_Buffer.clear();
  auto addEdge = [&](CustomTriangleData* t, CustomPointData* a, CustomPointData* b) {
    // Both ends must be border points. An edge shared by two active triangles is collected once
    // from each, in opposite directions.
    if (!a->IsBorderPoint || !b->IsBorderPoint) return;
    _edges_Buffer.push_back({a, b});
    _edgeCells_Buffer.push_back(t->GridCell);
  };
  for (CustomTriangleData* t : Triangles) {
    // With fewer than two border corners no edge could pass the test in addEdge, so interior
    // triangles are skipped early.
    if (!t->IsActive || !t->IsBorderNow()) continue;
    // Edges keep the triangle's winding, so each wall faces away from the triangle it came from.
    addEdge(t, t->Point1, t->Point2);
    addEdge(t, t->Point2, t->Point3);
    addEdge(t, t->Point3, t->Point1);
  }
  for (size_t k = 0; k < _edges_Buffer.size(); ++k)
    CreateBorderSegment(_edges_Buffer[k].CustomPointData1, _edges_Buffer[k].CustomPointData2, _edgeCells_Buffer[k]);
}

void CustomMeshData::CreateBorderSegment(CustomPointData* point1, CustomPointData* point2, int32_t gridCell) {
  CustomPointData* a = _wallPoints.Create();
  CustomPointData* b = _wallPoints.Create();
  CustomPointData* c = _wallPoints.Create();
  CustomPointData* d = _wallPoints.Create();
  a->LocalPosition = point1->LocalPosition;
  // The back vertices lie one depth behind the face ones: an edge at z = -0.5 gets its back at z =
  // 0.5.
  b->LocalPosition = a->LocalPosition + Vector3(0.0f, 0.0f, depth);
  c->LocalPosition = point2->LocalPosition;
  d->LocalPosition = c->LocalPosition + Vector3(0.0f, 0.0f, depth);
  BorderPoints.push_back(a);
  BorderPoints.push_back(b);
  BorderPoints.push_back(c);
  BorderPoints.push_back(d);

  CustomTriangleData* first = _wallTriangles.Create();
  first->Point1 = a;
  first->Point2 = b;
  first->Point3 = c;
  CustomTriangleData* second = _wallTriangles.Create();
  // The quad is split along b-c. The first triangle runs that edge from b to c and this one from c
  // to b, so both face the same way.
  second->Point1 = b;
  second->Point2 = d;
  second->Point3 = c;
  first->GridCell = second->GridCell = gridCell;
  BorderTriangles.push_back(first);
  BorderTriangles.push_back(second);
}

void CustomMeshData::RefreshTransform() {
  // Without an owner, local and world space are the same.
  if (!GroundRef) {
    _localToWorld = _worldToLocal = Matrix4x4(1.0f);
    return;
  }
  _localToWorld = GroundRef->transform().localToWorldMatrix();
  // Inverted once per refresh, because each moved point is converted back to local space through
  // it.
  _worldToLocal = glm::inverse(_localToWorld);
}
