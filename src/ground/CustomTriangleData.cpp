/*
 * Answers questions about a triangle from its corners' flags and distances and stores nothing, so
 * the answers are as fresh as the last scan of the points.
 */
#include "ground/CustomTriangleData.h"

#include <algorithm>

#include "ground/CustomPointData.h"

float CustomTriangleData::Distance_Buffer() const {
  return std::min({Point1->Distance_Buffer, Point2->Distance_Buffer, Point3->Distance_Buffer});
}

bool CustomTriangleData::IsChosenNow() const {
  return Point1->IsChosen_Buffer && Point2->IsChosen_Buffer && Point3->IsChosen_Buffer;
}

bool CustomTriangleData::IsBorderNow() const {
  int count = int(Point1->IsBorderPoint) + int(Point2->IsBorderPoint) + int(Point3->IsBorderPoint);
  // Two border corners are enough, since they already form an edge that can carry a wall.
  return count > 1;
}

int CustomTriangleData::CompareLogic(const CustomTriangleData& a, const CustomTriangleData& b) {
  return a.Distance_Buffer() - b.Distance_Buffer() >= 0.0f ? 1 : -1;
}
