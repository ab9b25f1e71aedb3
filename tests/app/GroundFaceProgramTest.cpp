// The ground's face program is a cheaper way to the picture the general ground program draws on
// faces with normals: both draw the same block face, its strip included, and the pixels match.
#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__

#include <cstdlib>
#include <random>
#include <vector>

#include "Harness.h"
#include "engine/gl/GL.h"
#include "engine/gl/Shader.h"
#include "engine/gl/Shaders.h"
#include "engine/window/Window.h"

namespace {

constexpr int kSize = 96;

const shaders::ProgramSource& Program(const char* name) {
  for (const shaders::ProgramSource& p : shaders::kPrograms)
    if (std::string(p.name) == name) return p;
  ADD_FAILURE() << "no program " << name;
  return shaders::kPrograms[0];
}

// The pixels of a block's face (normals towards the camera, a strip at its top) drawn with one program.
std::vector<unsigned char> DrawFace(Shader& program, const glm::mat4& model, const glm::vec3& lightDir) {
  program.Use();
  program.Set("uModel", model);
  program.Set("uView", glm::mat4(1.0f));
  program.Set("uProj", glm::mat4(1.0f));
  program.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
  program.Set("uLightDir", lightDir);
  program.Set("uCameraPos", glm::vec3(0.0f, 0.0f, -5.0f));
  program.Set("uColor", glm::vec4(0.72f, 0.32f, 0.2f, 1.0f));
  program.Set("uStripColor", glm::vec4(0.35f, 0.18f, 0.12f, 1.0f));
  program.Set("uStripWidth", 0.25f);
  program.Set("uDepthShade", 0.6f);
  program.Set("uObjectScale", glm::vec3(model[0][0], model[1][1], model[2][2]));
  program.Set("uTexture", 0);
  program.Set("uNoise", 1);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

TEST(GroundFaceProgram, DrawsTheGeneralGroundProgramsPictureOfAFace) {
  harness::VirtualDisplay display;
  Window window;
  std::string error;
  ASSERT_TRUE(display.Start(error, 320, 240)) << error;
  setenv("DISPLAY", display.display().c_str(), 1);
  ASSERT_TRUE(window.Open("ground", kSize, kSize, false, error)) << error;
  glViewport(0, 0, kSize, kSize);
  Shader general, face;
  for (auto [shader, name] : {std::pair{&general, "ground"}, std::pair{&face, "ground face"}}) {
    const shaders::ProgramSource& p = Program(name);
    ASSERT_TRUE(shader->Build(p.name, p.vertex, p.fragment, error, gl::kContextDialect, p.fragmentHead)) << error;
  }
  // A random lattice will do: both programs read the same one.
  std::mt19937 random(7);
  std::vector<unsigned char> lattice(256 * 256);
  for (unsigned char& v : lattice) v = static_cast<unsigned char>(random() & 255);
  GLuint textures[2];
  glGenTextures(2, textures);
  const unsigned char white[4] = {255, 255, 255, 255};
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 256, 0, GL_RED, GL_UNSIGNED_BYTE, lattice.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The face of a unit box (z = -0.5), normals towards the camera, as the ground block makes it.
  const float quad[] = {-0.5f, -0.5f, -0.5f, 0, 0, -1, 0, 0, 0.5f, -0.5f, -0.5f, 0, 0, -1, 1, 0,
                        0.5f,  0.5f,  -0.5f, 0, 0, -1, 1, 1, -0.5f, 0.5f, -0.5f, 0, 0, -1, 0, 1};
  const GLuint indices[] = {0, 1, 2, 0, 2, 3};
  GLuint vao, buffers[2];
  glGenVertexArrays(1, &vao);
  glGenBuffers(2, buffers);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));

  // A block 1.8 x 1.6 (clip space covers 2 x 2), lit from above and from behind the face.
  glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.1f, -0.1f, 0.5f)), glm::vec3(1.8f, 1.6f, 1.0f));
  for (glm::vec3 light : {glm::normalize(glm::vec3(-0.35f, 0.8f, -0.5f)), glm::vec3(0.0f, 0.0f, 1.0f)}) {
    std::vector<unsigned char> want = DrawFace(general, model, light), got = DrawFace(face, model, light);
    int worst = 0, strip = 0;
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(int(want[i]) - int(got[i])));
    // The top rows are the strip's darker colour, so its test was met, not skipped.
    const int middleRed = got[(kSize / 2 * kSize + kSize / 2) * 4];
    for (size_t i = (kSize - 2) * kSize * 4; i < want.size(); i += 4) strip += got[i] < 0.7 * middleRed ? 1 : 0;
    EXPECT_LE(worst, 1) << "light " << light.x << " " << light.y << " " << light.z;
    EXPECT_GT(strip, kSize);
  }
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(2, textures);
}

}  // namespace

#endif
