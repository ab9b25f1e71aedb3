// Drivers such as Mesa's compile a program's machine code at its first draw, once for each
// combination of state (blending, depth writes, texture formats) it meets. Drawing one tiny
// triangle in each combination the frame uses, before the first frame, moves that work out of
// the frames: the first ones, and the first fight or menu, no longer stall.
#include "engine/gl/RendererImpl.h"

namespace {
void Blending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}
}  // namespace

void Renderer::Impl::WarmUp() {
  const Matrix4x4 identity(1.0f);
  // One triangle in the bottom-left corner of clip space, as a mesh: position, normal, uv.
  const float corner[] = {-1.0f, -1.0f, 0.0f, 0, 0, -1, 0, 0, -0.99f, -1.0f, 0.0f, 0, 0, -1, 1, 0,
                          -1.0f, -0.99f, 0.0f, 0, 0, -1, 0, 1};
  const GLuint indices[] = {0, 1, 2};
  GpuMesh tiny;
  glGenVertexArrays(1, &tiny.vao);
  glGenBuffers(1, &tiny.vbo);
  glGenBuffers(1, &tiny.ebo);
  glBindVertexArray(tiny.vao);
  glBindBuffer(GL_ARRAY_BUFFER, tiny.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corner), corner, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, tiny.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, noise);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures.White());
  // The mesh program blended without depth writes (water, glass); the ground opaque. Opaque
  // meshes go to the figures' batches unless they lack normals, which no level has, and no level
  // fades a block: such a draw compiles its variant when it first shows. Blended first: after
  // an opaque draw of the same program Mesa's llvmpipe compiles something more at the switch,
  // which its shader cache does not keep (30 ms at every start).
  for (Shader* program : {&mesh, &ground, &groundFace}) {
    program->Use();
    for (const char* m : {"uModel", "uView", "uProj"}) program->Set(m, identity);
    program->Set("uNormalMatrix", glm::mat3(1.0f));
    program->Set("uTexture", 0);
    if (program != &mesh) program->Set("uNoise", 1);
    const bool blended = program == &mesh;
    Blending(blended);
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  }
  glDepthMask(GL_TRUE);
  Blending(false);
  // Batched figures: one instance.
  figures.Use();
  figures.Set("uView", identity);
  figures.Set("uProj", identity);
  figures.Set("uTexture", 0);
  std::vector<float> instance(16 + 9 + 4, 0.0f);
  for (int i = 0; i < 4; ++i) instance[size_t(i * 5)] = 1.0f;         // the model matrix
  for (int i = 0; i < 3; ++i) instance[size_t(16 + i * 4)] = 1.0f;    // the normal matrix
  instance[25] = instance[26] = instance[27] = instance[28] = 1.0f;  // white
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance.size() * sizeof(float)), instance.data(), GL_STREAM_DRAW);
  const int sizes[] = {4, 4, 4, 4, 3, 3, 3, 4};
  int offset = 0;
  for (GLuint i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, static_cast<GLsizei>(instance.size() * sizeof(float)),
                          reinterpret_cast<void*>(static_cast<intptr_t>(offset * sizeof(float))));
    glVertexAttribDivisor(3 + i, 1);
    offset += sizes[i];
  }
  glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
  for (GLuint i = 0; i < 8; ++i) glDisableVertexAttribArray(3 + i);
  // The sky behind the meshes: depth tested, no depth writes, no blending.
  glDepthMask(GL_FALSE);
  sky.Use();
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Shadows, particles and stars: blended, depth tested, no depth writes.
  blob.Use();
  blob.Set("uView", identity);
  blob.Set("uProj", identity);
  Blending(true);
  blobBuffer.Draw({-1, -1, 0, 0, 0, 1, 1, 1, 1, -0.99f, -1, 0, 1, 0, 1, 1, 1, 1, -1, -0.99f, 0, 0, 1, 1, 1, 1, 1}, 9);
  glDepthMask(GL_TRUE);
  // The canvases, over everything: images and text.
  glDisable(GL_DEPTH_TEST);
  Blending(true);
  ui.Use();
  ui.Set("uScreen", Vector2(1000.0f));
  ui.Set("uTexture", 0);
  ui.Set("uGlyphs", 1);
  ui.Set("uAlphaTexture", 0);
  // One draw stands for images and text: the image textures and the white one sample alike
  // (TextureCache::White), and the glyph sampler always holds an atlas-like texture.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures.NoAlpha());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures.White());
  uiBuffer.Draw({0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}, 6);
  Blending(false);

  glBindVertexArray(0);
  glDeleteBuffers(1, &tiny.vbo);
  glDeleteBuffers(1, &tiny.ebo);
  glDeleteVertexArrays(1, &tiny.vao);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
