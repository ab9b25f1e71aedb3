// Transforms: re-parenting with or without keeping the world pose, local/world conversion, the
// Euler convention (degrees, applied Z, then X, then Y).
#include <gtest/gtest.h>

#include "ExpectVector.h"

#include <cstring>
#include <random>

#include "engine/World.h"

namespace {

// Same rotation (q and -q are the same one).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) { EXPECT_LT(Math::Angle(a, b), 0.05f); }

// A local pose; `euler` is in degrees.
struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// The pose is set as the local one, but the new object is a root, so it is the world pose too
// until the object is given a parent. A World must exist before this is called, and the caller
// deletes nothing.
GameObject* Make(const std::string& name, const Pose& pose) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetLocalPosition(pose.position);
  o->transform().SetLocalEulerAngles(pose.euler);
  o->transform().SetLocalScale(pose.scale);
  return o;
}

// From plain to awkward: identity, turned, turned with an even scale, stretched unevenly without a
// turn, and rolled over at half size. Other tests pick entries 2 and 3 by index, so the order
// matters.
const Pose kParents[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{5, -2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
    {{-4, 0, 1}, {0, 0, 0}, {2, 3, 0.5f}},
    {{0, 10, 0}, {0, 0, 180}, {0.5f, 0.5f, 0.5f}},
};

TEST(Transform, SetParentKeepingTheWorldPose) {
  for (const Pose& parentPose : kParents) {
    SCOPED_TRACE(testing::Message() << "parent at " << parentPose.position.x << " euler " << parentPose.euler.x
                                    << "," << parentPose.euler.y << "," << parentPose.euler.z);
    World world;
    GameObject* parent = Make("parent", parentPose);
    GameObject* child = Make("child", {{1, 2, 3}, {10, 20, 30}, {1, 2, 1}});
    // Taken while the child is still a root, so these are the values that both moves below must
    // preserve.
    Vector3 position = child->transform().position();
    Quaternion rotation = child->transform().rotation();
    Vector3 scale = child->transform().lossyScale();

    child->transform().SetParent(&parent->transform(), true);
    EXPECT_EQ(child->parent(), parent);
    ExpectNear(child->transform().position(), position);
    ExpectSameRotation(child->transform().rotation(), rotation);
    // World scale is the product of the scales up the chain, component by component. Under the
    // parent scaled (2, 3, 0.5), the child's local scale has to become (0.5, 0.667, 2) for the
    // product to stay (1, 2, 1).
    ExpectNear(child->transform().lossyScale(), scale);
    // The local pose is the world pose seen from the parent.
    ExpectNear(child->transform().localPosition(), parent->transform().InverseTransformPoint(position));

    // And back out to the root, still in place.
    child->transform().SetParent(nullptr, true);
    EXPECT_EQ(child->parent(), nullptr);
    ExpectNear(child->transform().position(), position);
    ExpectSameRotation(child->transform().rotation(), rotation);
    ExpectNear(child->transform().localScale(), scale);
  }
}

// The local numbers stay and the world pose jumps. Under the parent at (5, -2, 3) turned 90 about
// y, local (1, 2, 3) turns into (3, 2, -1) and lands at world (8, 0, 2).
TEST(Transform, SetParentDroppingTheWorldPoseKeepsTheLocalOne) {
  for (const Pose& parentPose : kParents) {
    World world;
    GameObject* parent = Make("parent", parentPose);
    GameObject* child = Make("child", {{1, 2, 3}, {10, 20, 30}, {1, 2, 1}});
    child->transform().SetParent(&parent->transform(), false);
    ExpectNear(child->transform().localPosition(), {1, 2, 3});
    ExpectSameRotation(child->transform().localRotation(), Math::Euler(10, 20, 30));
    ExpectNear(child->transform().localScale(), {1, 2, 1});
    ExpectNear(child->transform().position(), parent->transform().TransformPoint({1, 2, 3}));
    // The parent's rotation stands on the left: the child's own turn applies first, then the
    // parent's.
    ExpectSameRotation(child->transform().rotation(), parent->transform().rotation() * Math::Euler(10, 20, 30));
  }
}

// The setters take world values but what is stored is local, so each has to be undone through two
// levels, one turned and scaled by 2, the other stretched unevenly.
TEST(Transform, WorldSettersUnderRotatedAndScaledParents) {
  World world;
  GameObject* grand = Make("grand", kParents[2]);
  GameObject* parent = Make("parent", kParents[3]);
  parent->transform().SetParent(&grand->transform(), false);
  GameObject* child = Make("child", {});
  child->transform().SetParent(&parent->transform(), false);

  child->transform().SetPosition({7, -3, 2});
  ExpectNear(child->transform().position(), {7, -3, 2});
  child->transform().SetRotation(Math::Euler(0, 45, 0));
  ExpectSameRotation(child->transform().rotation(), Math::Euler(0, 45, 0));
  // A yaw of 45 swings forward from +z halfway towards +x, about (0.707, 0, 0.707).
  ExpectNear(child->transform().forward(), Math::Normalized(Vector3(1, 0, 1)));
  // The step is along the world's x axis although the child is turned by 45. Along its own right
  // it would end near (7.707, -3, 1.293). Starting from x = 7 also shows that SetRotation left the
  // position alone.
  child->transform().Translate({1, 0, 0});
  ExpectNear(child->transform().position(), {8, -3, 2});
}

TEST(Transform, PointsAndDirectionsRoundTripThroughAHierarchy) {
  World world;
  GameObject* a = Make("a", kParents[2]);
  GameObject* b = Make("b", kParents[3]);
  GameObject* c = Make("c", {{0.5f, -1, 2}, {-15, 200, 5}, {1, 0.25f, 3}});
  b->transform().SetParent(&a->transform(), false);
  c->transform().SetParent(&b->transform(), false);
  const Transform& t = c->transform();

  // A point goes out through each level: scale, then rotate, then move.
  auto throughLevel = [](GameObject* o, Vector3 p) {
    // Works from local values only, so it is independent of the matrices under test. The calls
    // below nest from the inside out: c's level first, then b's, then a's.
    const Transform& l = o->transform();
    return l.localPosition() + l.localRotation() * (l.localScale() * p);
  };
  ExpectNear(t.TransformPoint({0, 0, 0}), t.position());
  ExpectNear(t.TransformPoint({1, 2, 3}), throughLevel(a, throughLevel(b, throughLevel(c, {1, 2, 3}))), 1e-3f);
  // Both orders of each point conversion are tried, since an inverse could be right one way only.
  // The zero vector has no direction to normalize, and the large point magnifies rounding, hence
  // the wider tolerance.
  for (Vector3 p : {Vector3(0), Vector3(1, 2, 3), Vector3(-10, 4, 0.5f), Vector3(100, -50, 25)}) {
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f);
    ExpectNear(t.TransformPoint(t.InverseTransformPoint(p)), p, 1e-3f);
    ExpectNear(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-3f);
    ExpectNear(t.InverseTransformVector(t.TransformVector(p)), p, 1e-3f);
  }
  // Directions ignore scale; vectors do not.
  ExpectNear(t.TransformDirection(Math::Forward), t.forward());
  // A 3-4-5 triangle: the length stays 5 in spite of three scaled levels.
  EXPECT_NEAR(Math::Magnitude(t.TransformDirection({3, 4, 0})), 5.0f, 1e-4f);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 v;
    Vector3 expected;
  };
  // Each row says where `euler` sends `v`. Traced for {0, 90, 90} on up: the roll takes (0, 1, 0)
  // to (-1, 0, 0), the pitch is zero, and the yaw takes that to (0, 0, 1). With the yaw first, up
  // would not move and the roll would leave it at (-1, 0, 0).
  const Case cases[] = {
      {{90, 0, 0}, Math::Forward, {0, -1, 0}},  // pitch down
      {{0, 90, 0}, Math::Forward, {1, 0, 0}},   // turn right
      {{0, 0, 90}, Math::Right, {0, 1, 0}},     // roll
      // Orders tell apart: X before Y keeps the pitched-down forward; Y first would not.
      {{90, 90, 0}, Math::Forward, {0, -1, 0}},
      {{90, 90, 0}, Math::Up, {1, 0, 0}},
      // Z before X before Y.
      {{0, 90, 90}, Math::Up, {0, 0, 1}},
      {{90, 0, 90}, Math::Right, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Math::Euler(c.euler) * c.v, c.expected);
    World world;
    GameObject* o = GameObject::Create("o");
    // The setter on a root must follow the same convention as Math::Euler, so the same row is
    // checked through both.
    o->transform().SetEulerAngles(c.euler);
    ExpectNear(o->transform().rotation() * c.v, c.expected);
  }
}

TEST(Transform, EulerAnglesReadBackAsTheSameRotation) {
  // Includes pitches of exactly 90 and -90, where the y and z turns share an axis and many triples
  // give one rotation, and pitches past 90, which an equivalent triple can also describe.
  const Vector3 angles[] = {{0, 0, 0},     {10, 20, 30},  {-30, 45, 0},  {80, -170, 15},
                            {89.9f, 10, 5}, {90, 30, 0},  {-90, 0, 40},  {0, 359, 0},
                            {45, 0, 180},  {270, 90, 90}, {120, 30, 10}, {0, 0, -45}};
  for (const Vector3& e : angles) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
    Vector3 back = Math::EulerAngles(Math::Euler(e));
    // Rotations are compared, not angles, because the triple read back may differ from the one
    // given.
    ExpectSameRotation(Math::Euler(back), Math::Euler(e));
    for (float a : {back.x, back.y, back.z}) {
      // Zero is allowed and 360 is not: a full turn has to read as 0.
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
  // Plain angles come back as given, wrapped into 0..360.
  ExpectNear(Math::EulerAngles(Math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
  ExpectNear(Math::EulerAngles(Math::Euler(-30, 45, 0)), {330, 45, 0}, 1e-3f);
}

TEST(Transform, HierarchyQueries) {
  World world;
  GameObject* root = GameObject::Create("root");
  // AddChild takes over the detached object and returns a plain pointer to it.
  GameObject* a = root->AddChild(GameObject::CreateDetached("a"));
  GameObject* b = root->AddChild(GameObject::CreateDetached("b"));
  GameObject* leaf = b->AddChild(GameObject::CreateDetached("leaf"));
  EXPECT_EQ(root->transform().childCount(), 2);
  EXPECT_EQ(root->transform().GetChild(1), &b->transform());
  EXPECT_EQ(root->transform().Find("b"), &b->transform());
  EXPECT_EQ(root->transform().Find("leaf"), nullptr);  // direct children only
  EXPECT_EQ(leaf->transform().root(), &root->transform());
  EXPECT_TRUE(leaf->transform().IsChildOf(&root->transform()));
  EXPECT_FALSE(a->transform().IsChildOf(&b->transform()));
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  GameObject* other = GameObject::Create("other");
  EXPECT_EQ(other->transform().GetSiblingIndex(), 1);  // second root of the scene

  // The move must update both child lists: b loses the leaf and a gains it.
  leaf->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().childCount(), 0);
  EXPECT_EQ(a->transform().GetChild(0), &leaf->transform());
  EXPECT_EQ(leaf->scene(), root->scene());

  auto detached = GameObject::CreateDetached("detached");
  // With neither parent nor scene it has no siblings to be counted among, so the index falls back
  // to 0.
  EXPECT_EQ(detached->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(detached->scene(), nullptr);
}

// The world pose worked out from scratch, the way an uncached transform would.
struct Scratch {
  Matrix4x4 matrix;
  Vector3 position, scale;
  Quaternion rotation;
};
// Climbs to the root by recursion and multiplies on the way back, parent on the left.
// Floating-point products depend on grouping, so the cached path has to multiply in this same
// order to match bit for bit.
Scratch FromScratch(const Transform& t) {
  Scratch s;
  Matrix4x4 local = Math::TRS(t.localPosition(), t.localRotation(), t.localScale());
  if (const Transform* p = t.parent()) {
    Scratch above = FromScratch(*p);
    s.matrix = above.matrix * local;
    s.position = Math::MultiplyPoint(above.matrix, t.localPosition());
    s.rotation = above.rotation * t.localRotation();
    s.scale = above.scale * t.localScale();
  } else {
    // A root takes its local values as they are, with no identity multiplied in. The list follows
    // the member order, with scale before rotation.
    s = {local, t.localPosition(), t.localScale(), t.localRotation()};
  }
  return s;
}
// Stricter than ==, as it tells 0.0 from -0.0. It compares raw bytes, so T must have no padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Cached world poses must be bit for bit what the scratch computation gives (a game replayed
// from its input must not drift), through local edits, moves, reparenting and new children; and
// an unchanged version must mean an unchanged pose.
TEST(Transform, CachedWorldPoseIsBitForBitTheScratchPoseAndItsVersionSeesEveryMove) {
  World world;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(GameObject::Create("root"));
  // The fixed seed repeats the same edits on every run, so a failing step number can be reached
  // again.
  std::mt19937 random(5);
  auto pick = [&] { return objects[random() % objects.size()]; };
  // From -1 to 1 in steps of 0.001; a remainder of 1500 gives 0.5.
  auto unit = [&] { return float(random() % 2001) / 1000.0f - 1.0f; };
  // One slot per object, indexed as in `objects`. Objects are only ever appended, so an index
  // keeps meaning the same object.
  std::vector<bool> seen(64, false);
  std::vector<uint32_t> versions(64);
  std::vector<Vector3> positions(64);
  std::vector<Quaternion> rotations(64);
  for (int step = 0; step < 500; ++step) {
    GameObject* o = pick();
    Transform& t = o->transform();
    switch (random() % 7) {
      case 0: t.SetLocalPosition({unit() * 5, unit() * 5, unit() * 5}); break;
      case 1: t.SetLocalRotation(Math::Euler({unit() * 180, unit() * 180, unit() * 180})); break;
      // x and y stay within 0.5 to 1.5 and z is 1. A zero scale could not be inverted when a world
      // position is set under it.
      case 2: t.SetLocalScale({1.0f + unit() * 0.5f, 1.0f + unit() * 0.5f, 1.0f}); break;
      case 3: t.SetPosition({unit(), unit(), unit()}); break;
      case 4: {
        GameObject* parent = random() % 4 ? pick() : nullptr;
        // An object cannot go under itself or its own descendant: the loop would leave FromScratch
        // climbing forever. The step then makes no edit.
        if (parent && (parent == o || parent->transform().IsChildOf(&t))) break;
        t.SetParent(parent ? &parent->transform() : nullptr, random() % 2 == 0);
        break;
      }
      case 5:
        // Stops at 64 objects, the size of the arrays above.
        if (objects.size() < versions.size()) {
          auto child = GameObject::CreateDetached("child");
          child->transform().SetLocalPosition({unit(), 1, 0});
          (void)child->transform().position();  // cached as a root before it is attached
          // The pointer comes from AddChild because `child` is given away by the move. The pose
          // cached just before is now out of date, and attaching has to make that noticed.
          objects.push_back(o->AddChild(std::move(child)));
        }
        break;
      case 6: t.Rotate({0, unit() * 90, 0}); break;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      const Transform& each = objects[i]->transform();
      // Skipped before any world value is read, so a stale cache can outlive several edits and
      // must still come out right when it is next asked for.
      if (random() % 3 == 0) continue;  // some are not read every step, as in a game
      Scratch s = FromScratch(each);
      ASSERT_TRUE(SameBits(each.localToWorldMatrix(), s.matrix)) << "step " << step << ", object " << i;
      ASSERT_TRUE(SameBits(each.position(), s.position)) << "step " << step << ", object " << i;
      ASSERT_TRUE(SameBits(each.rotation(), s.rotation)) << "step " << step << ", object " << i;
      ASSERT_TRUE(SameBits(each.lossyScale(), s.scale)) << "step " << step << ", object " << i;
      // One way only: a new version with the same pose is fine, the same version with another pose
      // is not. The comparison is with the object's last read, which may be several steps back,
      // and `seen` keeps the first read out of it.
      if (seen[i] && each.worldPoseVersion() == versions[i]) {
        EXPECT_TRUE(SameBits(positions[i], s.position) && SameBits(rotations[i], s.rotation))
            << "moved without a new version: step " << step << ", object " << i;
      }
      seen[i] = true;
      versions[i] = each.worldPoseVersion();
      positions[i] = s.position;
      rotations[i] = s.rotation;
    }
  }
}

}  // namespace
