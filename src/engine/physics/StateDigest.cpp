/*
 * Folds the scenes, object trees, body velocities and mesh data into one running 64-bit hash.
 * StateDigest walks the scenes and AddObject recurses through the children, both feeding the same
 * Hasher. The result depends on visiting order, so reordering objects, components or the calls
 * here changes the digest.
 */
#include "engine/physics/StateDigest.h"

#include <cmath>

#include "engine/MeshFilter.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

namespace {
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) _h = (_h ^ p[i]) * 0x100000001B3ull;
  }
  void Int(int64_t v) {
    unsigned char b[8];
    // Shifting takes the low byte first on any machine, whatever its own byte order.
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
    Bytes(b, 8);
  }
  void Text(const std::string& s) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" differs from
    // "a", "bc".
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  // Rounded to the digest's precision; non-finite values and values beyond ±9e14 get their own
  // marks instead of undefined conversions.
  void Number(double v) {
    if (std::isnan(v)) return Int(INT64_MIN);
    // 0.12344 becomes 1234, and -0.00001 becomes 0.
    double scaled = std::round(v / kDigestPrecision);
    if (scaled > 9e18) return Int(INT64_MAX);
    // One above INT64_MIN, which already marks NaN.
    if (scaled < -9e18) return Int(INT64_MIN + 1);
    Int(static_cast<int64_t>(scaled));
  }
  void Vec(const Vector3& v) {
    Number(v.x);
    Number(v.y);
    Number(v.z);
  }
  uint64_t value() const { return _h; }

 private:
  uint64_t _h = 0xCBF29CE484222325ull;
};

void AddObject(Hasher& h, const GameObject& object) {
  h.Text(object.name);
  h.Int(object.activeSelf());
  const Transform& t = object.transform();
  h.Vec(t.localPosition());
  Quaternion q = t.localRotation();
  for (float c : {q.w, q.x, q.y, q.z}) h.Number(c);
  h.Vec(t.localScale());
  for (const auto& c : object.components()) {
    if (auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
      h.Vec(body->velocity());
      h.Vec(body->angularVelocity());
    } else if (auto* filter = dynamic_cast<const MeshFilter*>(c.get()); filter && filter->mesh()) {
      const Mesh& mesh = *filter->mesh();
      h.Int(mesh.vertexCount());
      for (const Vector3& v : mesh.vertices()) h.Vec(v);
      h.Int(mesh.triangleCount());
      for (uint32_t i : mesh.triangles()) h.Int(i);
    }
  }
  // The child count records the tree's shape; without it, a grandchild and a second child could
  // hash alike.
  h.Int(static_cast<int64_t>(object.children().size()));
  for (const auto& child : object.children()) AddObject(h, *child);
}
}  // namespace

uint64_t StateDigest(const World& world) {
  Hasher h;
  for (const auto& scene : world.scenes()) {
    h.Text(scene->name());
    h.Int(scene->rootCount());
    for (const auto& root : scene->roots()) AddObject(h, *root);
  }
  return h.value();
}

std::string DigestHex(uint64_t digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the last digit backwards, leaving leading zeros in place: 255 ends in "ff" after
  // fourteen zeros.
  for (int i = 15; i >= 0; --i, digest >>= 4) out[static_cast<size_t>(i)] = kHex[digest & 15];
  return out;
}
