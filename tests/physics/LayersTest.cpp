// Physics layers: the collision matrix decides who meets whom, live layer changes count, and the
// layer-mask helpers and scene-file form.
#include "PhysicsTestKit.h"

#include "engine/physics/Registration.h"

using namespace physics_test;

namespace {
// Exercises layer handling from three sides: the simulation, the LayerMask helpers, and the
// reading of scene-file fields. The simulation tests change the collision matrix or the layers,
// run fixed steps and judge contact only by how high a ball ends up. The reading tests pass Json
// values through a codec or a registered field and check either the stored value or the exact
// error text left in the context. The layer names and numbers come from the table the fixture sets
// up before each test.
class LayersTest : public PhysicsTest {};

// A context that resolves nothing: masks need none.
class NoRefs : public ReadContext {
 public:
  // Every lookup reports failure, so a codec that did ask for a reference could not read its value
  // by accident.
  bool ResolveObject(const Json&, GameObject*&) override { return false; }
  bool ResolveComponent(const Json&, const std::function<Component*(GameObject&, int)>&, const std::string&,
                        Component*&) override {
    return false;
  }
  bool ResolvePrefab(const Json&, PrefabRef&) override { return false; }
};

TEST_F(LayersTest, CollisionMatrixDecidesWhoCollides) {
  // The pair is given once, as (8, 9), yet it governs a ball on layer 8 meeting ground on layer 9.
  ProjectSettings::Current().SetCollision(8, 9, false);  // Player passes through Ground
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 10});
  ground->layer = 9;
  struct Case {
    int layer;
    bool rests;
  };
  // Layer 10 shows that switching off one pair leaves the ground's other pairs alone.
  const Case cases[] = {{0, true}, {8, false}, {10, true}};
  std::vector<GameObject*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The balls start at x = -3, 0 and 3 with a diameter of 1, so they can't touch each other, and
    // all stand over ground that spans -10 to 10.
    GameObject* ball = Ball("Ball", {static_cast<float>(i) * 3 - 3, 1, 0}, 0.5f);
    ball->layer = cases[i].layer;
    balls.push_back(ball);
  }
  // 60 steps of 0.02 are 1.2 seconds: a ball that meets the ground settles with its centre one
  // radius above y = 0, the others fall far below it.
  Steps(60);
  for (size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(cases[i].layer);
    if (cases[i].rests)
      EXPECT_NEAR(balls[i]->transform().position().y, 0.5f, 0.02f);
    else
      EXPECT_LT(balls[i]->transform().position().y, -2.0f);
  }
}

TEST_F(LayersTest, LayerChangeOfALiveObjectIsPickedUp) {
  ProjectSettings::Current().SetCollision(8, 9, false);
  GameObject* groundA = Box("GroundA", {0, -0.5f, 0}, {4, 1, 4});
  groundA->layer = 9;
  GameObject* groundB = Box("GroundB", {10, -0.5f, 0}, {4, 1, 4});
  GameObject* ballA = Ball("BallA", {0, 0.5f, 0}, 0.5f);
  GameObject* ballB = Ball("BallB", {10, 0.5f, 0}, 0.5f);
  ballB->layer = 8;
  Steps(30);
  // Both balls must rest first, otherwise the later fall would not prove that the layer change
  // caused it.
  ASSERT_NEAR(ballA->transform().position().y, 0.5f, 0.02f);
  ASSERT_NEAR(ballB->transform().position().y, 0.5f, 0.02f);
  // Each ball now forms the pair 8 and 9 with its ground, reached once by changing the body and
  // once by changing the static side.
  ballA->layer = 8;    // a body moves to a layer its ground does not meet
  groundB->layer = 9;  // a static collider does
  Steps(40);
  EXPECT_LT(ballA->transform().position().y, -1.0f);
  EXPECT_LT(ballB->transform().position().y, -1.0f);
}

TEST_F(LayersTest, LayerMaskHelpers) {
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(9), "Ground");
  EXPECT_EQ(LayerMask::LayerToName(31), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::GetMask("Player", "Ground"), (1 << 8) | (1 << 9));
  // An unknown name adds no bit and does not spoil the rest of the mask.
  EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), 1 << 8);
  LayerMask m = LayerMask::GetMask("Ground");
  EXPECT_TRUE(m.Contains(9));
  EXPECT_FALSE(m.Contains(8));
  EXPECT_TRUE(LayerMask(-1).Contains(-1)) << "-1 tests bit 31";
  EXPECT_FALSE(LayerMask(0x7FFFFFFF).Contains(-1));
  // 41 & 31 is 9, so layer 41 tests the same bit as layer 9.
  EXPECT_TRUE(LayerMask(1 << 9).Contains(9 + 32)) << "only the low five bits count";
  EXPECT_EQ(Physics::DefaultRaycastLayers(), ~(1 << 2));
}

TEST_F(LayersTest, SceneFilesHoldMasksAsNumbersOrNames) {
  NoRefs ctx;
  LayerMask m;
  ASSERT_TRUE(FieldCodec<LayerMask>::Read(Json(768), m, ctx));
  EXPECT_EQ(m.value, 768);
  // The largest unsigned 32-bit number has all bits set, which reads as -1 in the signed value.
  ASSERT_TRUE(FieldCodec<LayerMask>::Read(Json(4294967295u), m, ctx));
  EXPECT_EQ(m.value, -1);
  // The mask held -1 before this read, so 768 (256 + 512) can only come from the names.
  ASSERT_TRUE(FieldCodec<LayerMask>::Read(Json::parse(R"(["Player", "Ground"])"), m, ctx));
  EXPECT_EQ(m.value, 768);
  EXPECT_FALSE(FieldCodec<LayerMask>::Read(Json::parse(R"(["Player", "Lava"])"), m, ctx));
  EXPECT_EQ(ctx.error, "unknown layer \"Lava\" in the layer mask");
  // A bare string is refused even though it names a known layer; names are taken in an array.
  EXPECT_FALSE(FieldCodec<LayerMask>::Read(Json("Player"), m, ctx));
  // Bit 40 does not fit a 32-bit mask, and the read fails instead of cutting it off.
  EXPECT_FALSE(FieldCodec<LayerMask>::Read(Json(int64_t{1} << 40), m, ctx));
}

TEST_F(LayersTest, PhysicsComponentsAreRegisteredWithTheirFields) {
  RegisterPhysicsComponents();
  auto& registry = ComponentRegistry::Instance();
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"MeshCollider", {"isTrigger", "convex"}},
  };
  for (const Case& c : cases) {
    const ComponentType* type = registry.Find(c.type);
    // Stops the test here, since the next line and the Rigidbody lookups below dereference the
    // result.
    ASSERT_NE(type, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << c.type << "." << f;
  }
  // A field read goes through the setter.
  NoRefs ctx;
  auto body = registry.Find("Rigidbody")->create();
  // 122 is 2 + 8 + 16 + 32 + 64: two position axes and the three rotation axes.
  ASSERT_TRUE(registry.Find("Rigidbody")->FindField("constraints")->read(*body, Json(122), ctx));
  EXPECT_EQ(static_cast<Rigidbody&>(*body).constraints(),
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                RigidbodyConstraints::FreezePositionZ);
}

// What a setter would assert on is refused as data: the file's number never reaches it.
TEST_F(LayersTest, FieldValuesOutsideWhatTheComponentTakesAreRefusedBeforeTheSetter) {
  RegisterPhysicsComponents();
  auto& registry = ComponentRegistry::Instance();
  struct Case {
    const char* type;
    const char* field;
    Json value;
    const char* error;
  };
  // 126 covers bits 1 to 6, so flags 1 and 128 lie just outside at either end. For vectors the
  // error starts with the index of the offending element, such as [1] for y.
  const Case cases[] = {
      {"CapsuleCollider", "direction", 3, "number 3 is outside 0..2"},
      {"CapsuleCollider", "direction", -1, "number -1 is outside 0..2"},
      {"Rigidbody", "constraints", 1, "flags 1 are not a combination of the flags 126"},
      {"Rigidbody", "constraints", 128, "flags 128 are not a combination of the flags 126"},
      {"Rigidbody", "mass", 1e39, "number 1e+39 is outside the range of a float (about -3.4e38..3.4e38)"},
      // Sizes of a million and more make every physics step crawl.
      {"CapsuleCollider", "radius", 1e30, "number 1e+30 is outside 0.0..1000.0"},
      {"CapsuleCollider", "height", 1001, "number 1001 is outside 0.0..1000.0"},
      {"CapsuleCollider", "center", Json::array({0, -5000, 0}), "[1]: number -5000 is outside -1000.0..1000.0"},
      {"SphereCollider", "radius", -0.5, "number -0.5 is outside 0.0..1000.0"},
      {"SphereCollider", "center", Json::array({1e6, 0, 0}), "[0]: number 1000000.0 is outside -1000.0..1000.0"},
      {"BoxCollider", "size", Json::array({1, 1e30, 1}), "[1]: number 1e+30 is outside 0.0..1000.0"},
      {"BoxCollider", "center", Json::array({0, 0, 2000.5}), "[2]: number 2000.5 is outside -1000.0..1000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    // A fresh context for each case keeps an earlier error from satisfying this one's comparison.
    NoRefs ctx;
    auto component = registry.Find(c.type)->create();
    EXPECT_FALSE(registry.Find(c.type)->FindField(c.field)->read(*component, c.value, ctx));
    EXPECT_EQ(ctx.error, c.error);
  }
  // The ends themselves are taken.
  NoRefs ctx;
  auto box = registry.Find("BoxCollider")->create();
  // Both limits, 0 and 1000, are inclusive.
  EXPECT_TRUE(registry.Find("BoxCollider")->FindField("size")->read(*box, Json::array({0, 1000, 0.5}), ctx)) << ctx.error;
  EXPECT_EQ(static_cast<BoxCollider&>(*box).size(), Vector3(0, 1000, 0.5f));
}

}  // namespace
