#pragma once
// Engine-only: the renderer's GL state, shared by the files that draw its passes.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Math.h"
#include "engine/gl/GL.h"
#include "engine/gl/MeshCache.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextureCache.h"

class Camera;
class SkyBackground;
class World;

// Not file-local: Renderer::Impl holds two, and a unity build would warn of the link.
namespace render_detail {
// A growable vertex buffer of floats, re-filled every draw.
struct StreamBuffer {
  GLuint vao = 0, vbo = 0;
  // `layout`: component counts of consecutive float attributes.
  void Create(std::initializer_list<int> layout) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int n : layout) stride += n;
    int offset = 0, index = 0;
    for (int n : layout) {
      glEnableVertexAttribArray(static_cast<GLuint>(index));
      glVertexAttribPointer(static_cast<GLuint>(index), n, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                            reinterpret_cast<void*>(static_cast<intptr_t>(offset * sizeof(float))));
      offset += n;
      ++index;
    }
    glBindVertexArray(0);
  }
  void Draw(const std::vector<float>& data, int floatsPerVertex) {
    if (data.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / static_cast<size_t>(floatsPerVertex)));
  }
  void Destroy() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};
// Towards the light, world space.
inline const Vector3 kLightDir = Math::Normalized(Vector3(-0.35f, 0.8f, -0.5f));

// The shaders' old hash of a lattice point, fract(sin(dot(p, (127.1, 311.7))) * 43758.5453), now
// worked out once on this side: the ground's noise texture and the sky's stars come from it.
inline float LatticeHash(float x, float y) {
  float v = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
  return v - std::floor(v);
}
}  // namespace render_detail
using render_detail::kLightDir;
using render_detail::LatticeHash;
using render_detail::StreamBuffer;

struct Renderer::Impl {
  Shader mesh, ground, groundFace, figures, sky, blob, ui, imgui;
  MeshCache meshes;
  TextureCache textures;
  StreamBuffer blobBuffer, uiBuffer;
  GLuint imguiVao = 0, imguiVbo = 0, imguiEbo = 0, imguiFont = 0;
  GLuint emptyVao = 0;
  GLuint noise = 0;        // the ground's value-noise lattice (MeshPass.cpp)
  GLuint instanceVbo = 0;  // per-instance data of batched meshes
  std::vector<float> instanceData;  // scratch of one batch
  // The sky's stars as soft discs (blob vertices), made again when what places them changes.
  std::vector<float> stars;
  Vector2 starsScreen{0.0f};
  int starsCount = -1;

  ~Impl() {
    blobBuffer.Destroy();
    uiBuffer.Destroy();
    if (noise) glDeleteTextures(1, &noise);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (imguiVbo) glDeleteBuffers(1, &imguiVbo);
    if (imguiEbo) glDeleteBuffers(1, &imguiEbo);
    if (imguiVao) glDeleteVertexArrays(1, &imguiVao);
    if (imguiFont) glDeleteTextures(1, &imguiFont);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  }

  // The sky's gradient and stars at the far plane, behind whatever is drawn already.
  void DrawSky(const SkyBackground* sky, const Vector2& drawable, RenderStats& stats);
  // The mesh pass (MeshPass.cpp): its textures and buffers, then each camera's meshes; far
  // spheres and capsules at a coarser level of detail, repeated opaque ones in batches.
  void InitMeshPass();
  // `afterOpaque` runs between the opaque meshes and the transparent ones.
  void DrawMeshes(World& world, const Camera& cam, const Vector2& drawable, RenderStats& stats,
                  const std::function<void()>& afterOpaque);
  // Draws a pixel with every program in the states the frame uses, so the driver compiles its
  // shader variants now and not in the middle of the first frames.
  void WarmUp();
  void DrawShadows(World& world, const Camera& cam, RenderStats& stats);
  void DrawParticles(World& world, const Camera& cam, RenderStats& stats);
  void DrawUI(World& world, const Vector2& drawable, RenderStats& stats);
};

