#pragma once
// Small math the game's own code calls.

namespace F {
// Direction of the 2D vector (usualX, usualY) in degrees from +x towards +y, in (-90, 270];
// 90 for the zero vector.
float GetAngleOfVector(float usualX, float usualY);
}  // namespace F
