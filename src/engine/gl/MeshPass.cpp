// The mesh pass: every enabled MeshRenderer seen by one camera. Spheres and capsules small on
// the screen are drawn from coarser shared meshes; repeated opaque meshes with normals (the
// figures' limbs and heads) go in one instanced draw per mesh and texture; the ground, meshes
// without normals and transparent ones are drawn one by one, the transparent back to front.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/Camera.h"
#include "engine/MeshFilter.h"
#include "engine/World.h"
#include "engine/gl/RendererImpl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {
// Lattice points a side of the ground's noise texture; the mesh shader divides by the same.
constexpr int kNoiseSize = 256;
// Floats per instance: model matrix, normal matrix, colour (the figures program's attributes).
constexpr int kInstanceFloats = 16 + 9 + 4;
}  // namespace

void Renderer::Impl::InitMeshPass() {
  std::vector<unsigned char> lattice(size_t(kNoiseSize) * kNoiseSize);
  for (int y = 0; y < kNoiseSize; ++y)
    for (int x = 0; x < kNoiseSize; ++x)
      lattice[size_t(y) * kNoiseSize + size_t(x)] = static_cast<unsigned char>(std::lround(LatticeHash(float(x), float(y)) * 255.0f));
  glGenTextures(1, &noise);
  glBindTexture(GL_TEXTURE_2D, noise);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, lattice.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenBuffers(1, &instanceVbo);
}

namespace {
struct Item {
  const MeshRenderer* renderer;
  const GpuMesh* gpu;
  Matrix4x4 model;
  float depth;
  bool hasNormals;  // the drawn mesh brings normals (a batch needs them)
};

// Points the figures program's instance attributes (3..10) at the instance buffer.
void BindInstanceAttributes(bool on) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  // Four columns of the model matrix, three of the normal matrix, then the colour.
  const int sizes[] = {4, 4, 4, 4, 3, 3, 3, 4};
  int offset = 0;
  for (GLuint i = 0; i < 8; ++i) {
    GLuint location = 3 + i;
    if (on) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(static_cast<intptr_t>(offset * sizeof(float))));
      glVertexAttribDivisor(location, 1);
    } else {
      glDisableVertexAttribArray(location);
    }
    offset += sizes[i];
  }
}
}  // namespace

void Renderer::Impl::DrawMeshes(World& world, const Camera& cam, const Vector2& drawable, RenderStats& stats,
                                const std::function<void()>& afterOpaque) {
  std::vector<Item> single, transparent, batched;
  // Batches of `batched` by mesh, texture and lit or not, in the order they first appear.
  struct Batch {
    const GpuMesh* gpu;
    GLuint texture;
    bool lit;
    std::vector<size_t> items;
  };
  std::vector<Batch> batches;
  std::map<std::tuple<const GpuMesh*, GLuint, bool>, size_t> batchOf;
  Vector3 camPos = cam.transform().position();
  Vector3 camForward = cam.transform().forward();
  // Pixels a world unit covers at unit depth.
  float pixelsAtUnitDepth = drawable.y * 0.5f / std::tan(cam.projectionFieldOfView() * 0.5f * Math::Deg2Rad);
  for (MeshRenderer* mr : world.Enlisted<MeshRenderer>()) {
    auto* filter = mr->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) continue;
    Matrix4x4 model = mr->transform().localToWorldMatrix();
    float depth = Math::Dot(Vector3(model[3]) - camPos, camForward);
    const MeshPtr* drawn = &filter->mesh();
    if (depth > cam.nearClipPlane) {
      Vector3 s = glm::abs(mr->transform().lossyScale());
      drawn = &Primitives::LevelOfDetail(filter->mesh(), std::max(s.x, std::max(s.y, s.z)) * pixelsAtUnitDepth / depth);
    }
    const GpuMesh* gpu = meshes.Get(*drawn);
    if (!gpu) continue;
    Item item{mr, gpu, model, depth, !(*drawn)->normals().empty()};
    stats.triangles += gpu->indexCount / 3;
    MeshRenderer::Shading shading = mr->ShadingMode();
    if (mr->color.a < 0.999f) {
      transparent.push_back(item);
    } else if (shading != MeshRenderer::Shading::Ground && item.hasNormals) {
      GLuint texture = textures.Get(mr->texture);
      bool lit = shading == MeshRenderer::Shading::Lit;
      auto [at, added] = batchOf.try_emplace({gpu, texture, lit}, batches.size());
      if (added) batches.push_back({gpu, texture, lit, {}});
      batches[at->second].items.push_back(batched.size());
      batched.push_back(item);
    } else {
      single.push_back(item);
    }
  }
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  if (!batches.empty()) {
    figures.Use();
    figures.Set("uView", cam.worldToCameraMatrix());
    figures.Set("uProj", cam.projectionMatrix());
    figures.Set("uLightDir", kLightDir);
    figures.Set("uTexture", 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (const Batch& batch : batches) {
      instanceData.clear();
      for (size_t index : batch.items) {
        const Item& it = batched[index];
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
        const float* m = &it.model[0][0];
        const float* n = &normalMatrix[0][0];
        const Color& c = it.renderer->color;
        instanceData.insert(instanceData.end(), m, m + 16);
        instanceData.insert(instanceData.end(), n, n + 9);
        instanceData.insert(instanceData.end(), {c.r, c.g, c.b, c.a});
      }
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                   GL_STREAM_DRAW);
      figures.Set("uLit", batch.lit ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      glBindVertexArray(batch.gpu->vao);
      BindInstanceAttributes(true);
      glDrawElementsInstanced(GL_TRIANGLES, batch.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.items.size()));
      BindInstanceAttributes(false);
      ++stats.drawCalls;
    }
  }

  // One by one: the ground with its programs, the rest with the mesh program.
  for (Shader* program : {&mesh, &ground, &groundFace}) {
    program->Use();
    program->Set("uView", cam.worldToCameraMatrix());
    program->Set("uProj", cam.projectionMatrix());
    program->Set("uLightDir", kLightDir);
    program->Set("uCameraPos", camPos);
    program->Set("uTexture", 0);
  }
  ground.Set("uNoise", 1);
  groundFace.Use();
  groundFace.Set("uNoise", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, noise);
  glActiveTexture(GL_TEXTURE0);
  const Shader* inUse = &groundFace;
  auto draw = [&](const Item& it) {
    const MeshRenderer& m = *it.renderer;
    MeshRenderer::Shading shading = m.ShadingMode();
    bool face = it.gpu->normalsEverywhere && m.texture.empty();
    Shader& program = shading != MeshRenderer::Shading::Ground ? mesh : face ? groundFace : ground;
    if (&program != inUse) {
      program.Use();
      inUse = &program;
    }
    program.Set("uModel", it.model);
    program.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(it.model))));
    program.Set("uColor", m.color);
    if (shading == MeshRenderer::Shading::Ground) {
      program.Set("uObjectScale", m.transform().lossyScale());
      program.Set("uStripColor", m.stripColor);
      program.Set("uStripWidth", m.stripWidth);
      program.Set("uDepthShade", Math::Clamp01(m.depthShade));
    } else {
      program.Set("uShading", static_cast<int>(shading));
    }
    glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture));
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  };
  for (auto& it : single) draw(it);
  afterOpaque();
  if (!transparent.empty()) {
    inUse = nullptr;  // the pass in between used programs of its own
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, noise);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& it : transparent) draw(it);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}
