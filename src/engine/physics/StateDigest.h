#pragma once
// A fingerprint of the game state, to tell whether two runs (in a window and headless, on
// different machines) played the same game: every object of every loaded scene in order, depth
// first (name, active flag, local position, rotation and scale), every rigid body's linear and
// angular velocity, and every mesh an object shows (vertices and triangles: the ground faces
// and walls as dug). Numbers are rounded to kDigestPrecision first, so -0 and 0 agree.
#include <cstdint>
#include <string>

class World;

inline constexpr double kDigestPrecision = 1e-4;

// The state's 64-bit digest (FNV-1a over the rounded values, byte order fixed).
uint64_t StateDigest(const World& world);
// Sixteen lower-case hex digits.
std::string DigestHex(uint64_t digest);
