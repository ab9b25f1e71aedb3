// The renderer's shaders in both dialects, compiled by the native driver in a real window under
// Xvfb: the browser's WebGL 2 takes GLSL ES 3.00, which refuses what desktop GLSL lets pass
// (implicit int to float, missing precisions), and a shader that fails there leaves the page
// black with nothing in the native tests to say why. The browser build has only the ES dialect
// and no Xvfb, so there the file is empty.
#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__

#include <cstdlib>

#include "Harness.h"
#include "engine/gl/GL.h"
#include "engine/gl/Shader.h"
#include "engine/gl/Shaders.h"
#include "engine/window/Window.h"

namespace {

class ShaderDialects : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.Start(error, 320, 240)) << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    ASSERT_TRUE(window.Open("shaders", 64, 64, false, error)) << error;
  }
  harness::VirtualDisplay display;
  Window window;
};

TEST_F(ShaderDialects, EveryProgramCompilesAndLinksAsDesktopGlslAndAsGlslEs) {
  // Mesa compiles "#version 300 es" in a desktop context when it offers ES 3 compatibility.
  bool es = epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
  for (const shaders::ProgramSource& p : shaders::kPrograms) {
    std::string error;
    Shader desktop;
    EXPECT_TRUE(desktop.Build(p.name, p.vertex, p.fragment, error, gl::ShaderDialect::Desktop330, p.fragmentHead)) << error;
    if (!es) continue;
    Shader gles;
    EXPECT_TRUE(gles.Build(p.name, p.vertex, p.fragment, error, gl::ShaderDialect::ES300, p.fragmentHead)) << error;
  }
  if (!es) GTEST_SKIP() << "this driver has no GL_ARB_ES3_compatibility; only the desktop dialect was checked";
}

TEST_F(ShaderDialects, AnEsShaderWithDesktopOnlyGlslIsRefusedWithTheProgramsName) {
  // The check above means something only if the driver holds ES sources to the ES rules.
  if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "no GL_ARB_ES3_compatibility here";
  const char* vertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
  const char* implicitConversion = "out vec4 c;\nvoid main() { float x = 1; c = vec4(x); }\n";
  std::string error;
  Shader desktop;
  EXPECT_TRUE(desktop.Build("lenient", vertex, implicitConversion, error, gl::ShaderDialect::Desktop330)) << error;
  Shader gles;
  error.clear();
  EXPECT_FALSE(gles.Build("strict", vertex, implicitConversion, error, gl::ShaderDialect::ES300));
  EXPECT_EQ(error.rfind("strict: fragment shader: ", 0), 0u) << error;
}

}  // namespace
#endif
