// Cost of one physics step in the game's typical load: 30 capsule characters running over three
// ground blocks (a carved front face and a top border, about 1,100 triangles each), with one
// block's mesh replaced every step as digging does; and the same without re-meshing.
//   build/bin/physics_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kBlockWidth = 10.0f;
constexpr int kBlocks = 3;
constexpr int kCapsules = 30;

// A block's surfaces in its local space: the front face (z = -1, facing -z) as a grid and the
// top (y = 0, facing up) as a strip running back through the depth. `seed` moves the grid a
// little, so every re-mesh is a different mesh of the same ground.
MeshPtr BlockMesh(int seed) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<uint32_t> t;
  const int columns = 40, faceRows = 12;
  const float cell = kBlockWidth / columns, wobble = 0.01f * static_cast<float>(seed % 7);
  auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { t.insert(t.end(), {a, b, c, c, b, d}); };
  // Front face: x across, y down from the top; (b - a) x (c - a) points to -z.
  for (int r = 0; r <= faceRows; ++r)
    for (int c = 0; c <= columns; ++c) {
      float inner = (c > 0 && c < columns && r > 0 && r < faceRows) ? wobble : 0.0f;
      v.emplace_back(c * cell + inner, -r * 0.5f, -1.0f);
    }
  for (int r = 0; r < faceRows; ++r)
    for (int c = 0; c < columns; ++c) {
      uint32_t a = static_cast<uint32_t>(r * (columns + 1) + c);
      quad(a + static_cast<uint32_t>(columns + 1), a, a + static_cast<uint32_t>(columns + 2), a + 1);
    }
  // Top border: two rows of quads from z = -1 back to z = 1.
  uint32_t base = static_cast<uint32_t>(v.size());
  for (int row = 0; row <= 2; ++row)
    for (int c = 0; c <= columns; ++c) v.emplace_back(c * cell, 0.0f, -1.0f + row);
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < columns; ++c) {
      uint32_t a = base + static_cast<uint32_t>(row * (columns + 1) + c);
      quad(a, a + static_cast<uint32_t>(columns + 1), a + 1, a + static_cast<uint32_t>(columns + 2));
    }
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

// Keeps a character running along +x over the blocks, and back to the start at the end.
class Runner : public Component {
 public:
  Rigidbody* body = nullptr;
  void FixedUpdate() override {
    Vector3 p = body->position();
    if (p.x > kBlocks * kBlockWidth - 1) body->SetPosition({1, 0.6f, 0});
    Vector3 v = body->velocity();
    body->SetVelocity({6.0f, v.y, 0});
  }
};

struct Scene {
  World world;
  std::vector<MeshCollider*> blocks;
  std::vector<MeshPtr> variants;  // made ahead: the bench times the physics, not the mesh building
  int stepIndex = 0;

  Scene() {
    for (int i = 0; i < kBlocks; ++i) {
      GameObject* block = GameObject::Create("Ground");
      block->transform().SetPosition({i * kBlockWidth, 0, 0});
      auto* collider = block->AddComponent<MeshCollider>();
      collider->SetSharedMesh(BlockMesh(i));
      blocks.push_back(collider);
    }
    for (int i = 0; i < kCapsules; ++i) {
      GameObject* c = GameObject::Create("Character");
      c->transform().SetPosition({1.0f + i * (kBlocks * kBlockWidth - 3) / kCapsules, 0.6f, 0});
      auto* capsule = c->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.25f);
      capsule->SetHeight(1.0f);
      capsule->SetFriction(0);
      auto* body = c->AddComponent<Rigidbody>();
      body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
      c->AddComponent<Runner>()->body = body;
    }
    for (int i = 0; i < 8; ++i) variants.push_back(BlockMesh(i));
    for (int i = 0; i < 25; ++i) world.Frame(kStep);  // land and start running
  }
  void Step(bool remesh) {
    if (remesh)
      blocks[static_cast<size_t>(stepIndex % kBlocks)]->SetSharedMesh(variants[static_cast<size_t>(stepIndex % 8)]);
    ++stepIndex;
    world.Frame(kStep);  // exactly one physics step
  }
};

void RunSteps(benchmark::State& state, bool remesh) {
  bool quiet = Debug::SetQuiet(true);
  Scene scene;
  for (auto _ : state) scene.Step(remesh);
  const auto& stats = PhysicsWorld::Get().lastStepStats();
  state.counters["bakesPerStep"] = stats.meshBakes;
  state.counters["touchingPairs"] = stats.touchingPairs;
  state.counters["trianglesPerBlock"] = scene.blocks[0]->sharedMesh()->triangleCount();
  state.SetLabel("one 0.02 s step, 30 capsules, 3 blocks");
  Debug::SetQuiet(quiet);
}

void BM_StepWhileOneBlockIsReMeshedEveryStep(benchmark::State& state) { RunSteps(state, true); }
void BM_StepOverUnchangedGround(benchmark::State& state) { RunSteps(state, false); }

}  // namespace

BENCHMARK(BM_StepWhileOneBlockIsReMeshedEveryStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOverUnchangedGround)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
