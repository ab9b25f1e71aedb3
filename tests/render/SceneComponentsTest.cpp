// Renderer-side components: primitive meshes, particle effects, blob shadows and materials.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/SceneFile.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/Primitives.h"
#include "engine/render/Registration.h"

namespace {

// The corners are the mesh's own bounds before a transform: Capsule and Cylinder stand 2 units
// tall, Box and Sphere 1, and Quad has no depth.
struct ShapeCase {
  const char* name;
  Vector3 min, max;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, AreWellFormedWithTheirUnitSizeAndOutwardNormals) {
  const ShapeCase& c = GetParam();
  MeshPtr mesh = Primitives::ByName(c.name);
  ASSERT_TRUE(mesh);
  ASSERT_GT(mesh->triangleCount(), 0);
  // Normals and texture coordinates run parallel to the vertices, one entry for each; the loop
  // further down indexes by that.
  EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
  EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
  // An index past the last vertex would make a draw read beyond the vertex data.
  for (uint32_t i : mesh->triangles()) ASSERT_LT(i, mesh->vertices().size());
  Vector3 lo, hi;
  mesh->Bounds(lo, hi);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << c.name << " axis " << k;
    EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << c.name << " axis " << k;
  }
  // Normals are unit length and point away from the centre (the quad's toward the camera, -z).
  for (size_t i = 0; i < mesh->vertices().size(); ++i) {
    Vector3 n = mesh->normals()[i], p = mesh->vertices()[i];
    EXPECT_NEAR(Math::Magnitude(n), 1.0f, 1e-4f);
    // The quad lies in the plane z = 0, so its normal is at right angles to each vertex position
    // and the dot product would be 0 whichever way it faced. Its direction has to be checked
    // outright.
    if (std::string(c.name) == "Quad") {
      EXPECT_EQ(n, Vector3(0, 0, -1));
    } else if (Math::Magnitude(p) > 1e-4f) {
      // These shapes are convex around the origin, so an outward normal never points against its
      // vertex: a Box corner (0.5, 0.5, 0.5) gives 0.5 with normal (1, 0, 0) and fails at -0.5
      // with (-1, 0, 0). A vertex at the centre has no outward side and is skipped.
      EXPECT_GE(Math::Dot(n, p), -1e-4f) << c.name << " vertex " << i;
    }
  }
}

// The last argument names a test after its shape. GoogleTest wants these names unique and made of
// letters, digits and underscores, which a new shape's name has to respect.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveShapes,
                         ::testing::Values(ShapeCase{"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveShape, FillsTheObjectsMeshFilterAndReportsAnUnknownShape) {
  World world;
  LogCapture log;
  auto detached = GameObject::CreateDetached("ball");
  auto* shape = detached->AddComponent<PrimitiveShape>();
  shape->shape = "Sphere";
  Scene& scene = world.CreateScene("s");
  // The component builds its mesh when the object joins the scene, so `shape` has to be set while
  // the object is still detached. The move hands ownership to the scene; `ball` only points at it.
  GameObject* ball = scene.AddRoot(std::move(detached));
  ASSERT_TRUE(ball->GetComponent<MeshFilter>());
  EXPECT_EQ(ball->GetComponent<MeshFilter>()->mesh()->name, "Sphere");

  auto bad = GameObject::CreateDetached("blob");
  bad->AddComponent<PrimitiveShape>()->shape = "Torus";
  GameObject* b = scene.AddRoot(std::move(bad));
  // An unknown shape leaves no MeshFilter at all, not one with an empty mesh, so users of the
  // object must allow for its absence.
  EXPECT_EQ(b->GetComponent<MeshFilter>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown shape 'Torus'"));
}

TEST(PrimitiveShape, ObjectsShowingOneShapeShareItsMesh) {
  World world;
  MeshPtr meshes[2];
  for (MeshPtr& mesh : meshes) {
    auto detached = GameObject::CreateDetached("limb");
    detached->AddComponent<PrimitiveShape>()->shape = "Capsule";
    GameObject* limb = world.CreateScene("s").AddRoot(std::move(detached));  // wakes with its shape set
    mesh = limb->GetComponent<MeshFilter>()->mesh();
  }
  // This compares pointers, not contents: both limbs hold one mesh, and a change made to it
  // through either would show on both.
  EXPECT_EQ(meshes[0], meshes[1]);
  EXPECT_EQ(meshes[0], Primitives::Shared("Capsule"));
  EXPECT_EQ(Primitives::Shared("Torus"), nullptr);
}

// Round shapes small on the screen are drawn coarser; everything else as it is.
TEST(PrimitiveShape, LevelOfDetailFollowsTheRadiusOnTheScreen) {
  // The radius in pixels is the bound's radius times pixelsPerUnit. Sphere has 0.5, so 40 gives 20
  // pixels and the middle mesh; Capsule has 1 and gets its middle mesh at 20. Box and Cylinder
  // keep their 12 and 96 triangles even at 1.
  struct Case {
    const char* shape;
    float pixelsPerUnit;
    int triangles;
  } cases[] = {
      {"Sphere", 200, 768},  // 100 pixels of radius: full detail
      {"Sphere", 40, 192},   // 20 pixels
      {"Sphere", 10, 96},    // 5 pixels
      {"Capsule", 40, 816},  // a capsule's bound is twice a sphere's
      {"Capsule", 20, 216},
      {"Capsule", 4, 112},
      {"Box", 1, 12},
      {"Cylinder", 1, 96},
  };
  for (const Case& c : cases) {
    const MeshPtr& drawn = Primitives::LevelOfDetail(Primitives::Shared(c.shape), c.pixelsPerUnit);
    ASSERT_TRUE(drawn) << c.shape;
    EXPECT_EQ(drawn->triangleCount(), c.triangles) << c.shape << " at " << c.pixelsPerUnit;
  }
  // A mesh of its own (the same shape, not shared) is never swapped.
  MeshPtr own = Primitives::Sphere();
  // The swap goes by the mesh's identity, not its name or form, so a caller who edits a private
  // sphere keeps seeing that very mesh.
  EXPECT_EQ(Primitives::LevelOfDetail(own, 1), own);
}

TEST(MeshRenderer, UnknownShadingDrawsLitAndIsReportedOnce) {
  World world;
  LogCapture log;
  auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->ShadingMode(), MeshRenderer::Shading::Lit);
  r->shading = "ground";
  EXPECT_EQ(r->ShadingMode(), MeshRenderer::Shading::Ground);
  r->shading = "glossy";
  EXPECT_EQ(r->ShadingMode(), MeshRenderer::Shading::Lit);
  // The same bad name is read a second time, and the single warning counted below shows that only
  // one of the reads logged. It also shows that the default and "ground" logged nothing.
  EXPECT_EQ(r->ShadingMode(), MeshRenderer::Shading::Lit);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// GameObject::Create is given no world, so the unnamed parameter just makes the caller have one.
// Equal ends in startSpeed fix the speed at exactly 1, and the fixed seed makes runs repeat. The
// burst comes with the first frame, so tests set further fields before that.
ParticleSystem* MakeEffect(World&, int burst, Vector2 lifetime) {
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->burstCount = burst;
  ps->startLifetime = lifetime;
  ps->startSpeed = {1, 1};
  ps->duration = 0.5f;
  ps->seed = 7;
  return ps;
}

TEST(ParticleSystem, BurstsOnItsFirstFrameLivesOutAndRemovesItsObject) {
  World world;
  ParticleSystem* ps = MakeEffect(world, 12, {0.3f, 0.6f});
  // The component goes with its object, so `ps` may not be touched after the loop. The handle can
  // still be asked, and turns false once the object is gone.
  Handle<GameObject> object = ps->gameObject();
  world.Frame(1 / 60.f);
  ASSERT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->isPlaying());
  // Every particle dies within its lifetime; the object goes once the emitter is done as well.
  for (int i = 0; i < 36; ++i) world.Frame(1 / 60.f);  // 0.62 s
  EXPECT_FALSE(object);
}

TEST(ParticleSystem, ColourAndSizeMoveFromStartToEndOverEachLife) {
  World world;
  ParticleSystem* ps = MakeEffect(world, 1, {1, 1});
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 0};
  ps->startSize = 2;
  ps->endSize = 0;
  world.Frame(0.0f);  // Start: the burst, not yet aged
  // A quarter of the 1 s life: size 2 + (0 - 2) x 0.25 = 1.5, red falls to 0.75, blue rises to
  // 0.25 and alpha falls to 0.75.
  ps->Simulate(0.25f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(ps->SizeAt(p), 1.5f, 1e-5f);
  Color c = ps->ColorAt(p);
  EXPECT_NEAR(c.r, 0.75f, 1e-5f);
  EXPECT_NEAR(c.b, 0.25f, 1e-5f);
  EXPECT_NEAR(c.a, 0.75f, 1e-5f);
  // The direction is random within the spread, so the distance flown is measured and not a
  // coordinate.
  EXPECT_NEAR(Math::Magnitude(p.position - ps->transform().position()), 0.25f, 1e-4f);  // speed 1
}

TEST(ParticleSystem, RateEmitsOverTheDurationOnlyAndGravityPullsDown) {
  World world;
  ParticleSystem* ps = MakeEffect(world, 0, {10, 10});
  ps->rateOverTime = 20;  // 10 over the half-second duration
  ps->gravity = 10;
  ps->spread = 0;         // straight up at speed 1
  // Keeps the object, and with it `ps`, in place for the checks after emission has ended.
  ps->destroyWhenDone = false;
  world.Frame(0.0f);
  for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
  // Emission stops at 0.5 s, but the particles live 10 s, so after 1 s all 20 x 0.5 = 10 are still
  // there to be counted.
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isEmitting());
  // The first particle has flown 1 s: up 1 - g/2 = -4.
  float lowest = 0;
  for (const Particle& p : ps->particles()) lowest = std::min(lowest, p.position.y);
  // The margin covers the coarse 0.1 s step: ten steps end at -4.5 when speed is updated before
  // position and at -3.5 the other way round, against the exact -4.
  EXPECT_NEAR(lowest, 1.0f - 0.5f * 10.0f, 0.6f);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameEffectAndTheGameRandomnessIsUntouched) {
  World world;
  // Each call builds a fresh effect with the same seed, so equal results mean nothing carries over
  // from the one before.
  auto positions = [&] {
    ParticleSystem* ps = MakeEffect(world, 8, {1, 2});
    ps->spread = 180;
    world.Frame(0.0f);
    ps->Simulate(0.3f);
    std::vector<Vector3> out;
    for (auto& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(), positions());
  Random::InitState(5);
  float expected = Random::Value();
  // Seeding again and running an effect before the draw must give the same value as drawing
  // straight away; a single number taken from the shared generator by the effect would shift it.
  Random::InitState(5);
  positions();
  EXPECT_EQ(Random::Value(), expected);
}

// Every particle lives in memory: a scene file may not ask for a billion of them, nor for a
// rate whose count does not fit a whole number.
TEST(ParticleSystem, ASceneFileAsksForAtMostAHundredThousandParticles) {
  // Makes the type name "ParticleSystem" known to the scene reader, so it has to come before
  // ReadText.
  RegisterRenderComponents();
  const std::pair<const char*, const char*> cases[] = {
      {R"({"maxParticles": 500000000})", "field \"maxParticles\": number 500000000 is outside 0..100000"},
      {R"({"burstCount": -5})", "field \"burstCount\": number -5 is outside 0..100000"},
      {R"({"rateOverTime": 1e30})", "field \"rateOverTime\": number 1e+30 is outside 0.0..1000000.0"},
  };
  for (auto& [fields, fragment] : cases) {
    SCOPED_TRACE(fields);
    std::string text = std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": )") +
                       fields + "}]}]}";
    SceneReadResult read = SceneReader::ReadText(text, "fx.json");
    EXPECT_NE(read.error.find(fragment), std::string::npos) << read.error;
  }
  // The limits themselves are allowed: 100000 particles, a burst of 0 and a rate of 1000000 all
  // pass.
  EXPECT_TRUE(SceneReader::ReadText(R"({"objects": [{"components": [{"type": "ParticleSystem", "fields": )"
                                    R"({"maxParticles": 100000, "burstCount": 0, "rateOverTime": 1000000}}]}]})",
                                    "fx.json")
                  .ok());
}

TEST(BlobShadow, LiesOnTheProbedGroundAndFadesWithHeight) {
  World world;
  auto* shadow = GameObject::Create("hero")->AddComponent<BlobShadow>();
  shadow->transform().SetPosition({2, 3, 0});
  shadow->opacity = 0.5f;
  shadow->maxDistance = 4;
  Vector3 c;
  float alpha = 0;
  ASSERT_TRUE(shadow->Placement(c, alpha));  // a new World has no probe: at the feet
  EXPECT_EQ(c, Vector3(2, 3, 0));
  EXPECT_FLOAT_EQ(alpha, 0.5f);

  float groundY = 1;
  // The probe is static, shared by the shadows, and takes groundY by reference: changing groundY
  // below moves the ground without setting the probe again, and the variable has to outlive the
  // calls.
  BlobShadow::SetGroundProbe([&](const Vector3& from, float maxDistance, Vector3& hit) {
    if (from.y - groundY > maxDistance) return false;
    hit = {from.x, groundY, from.z};
    return true;
  });
  ASSERT_TRUE(shadow->Placement(c, alpha));
  EXPECT_EQ(c, Vector3(2, 1, 0));
  // The opacity is scaled by the share of maxDistance left: 0.5 x (1 - 2/4) = 0.25.
  EXPECT_FLOAT_EQ(alpha, 0.25f);  // 2 of 4 units up
  groundY = -5;  // too far below
  // The ground is now 3 + 5 = 8 units down, past maxDistance 4, so the probe finds nothing and
  // there is no shadow to draw; `c` and `alpha` are not to be used then.
  EXPECT_FALSE(shadow->Placement(c, alpha));
}

}  // namespace
