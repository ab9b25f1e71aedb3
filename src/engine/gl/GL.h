#pragma once
// OpenGL for the renderer. Natively through libepoxy, which resolves functions for GLX and EGL
// contexts alike, on an OpenGL 3.3 core context; in the browser, WebGL 2 through emscripten's
// OpenGL ES 3.0 header. The renderer uses only what both offer.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace gl {

// Which GLSL a shader is compiled as.
enum class ShaderDialect { Desktop330, ES300 };

#ifdef __EMSCRIPTEN__
inline constexpr ShaderDialect kContextDialect = ShaderDialect::ES300;
#else
inline constexpr ShaderDialect kContextDialect = ShaderDialect::Desktop330;
#endif

// The lines every shader starts with: its version and, for OpenGL ES, the default precisions the
// language asks of fragment shaders (high, since the ground's noise hashes large numbers).
inline const char* ShaderPreamble(ShaderDialect dialect) {
  if (dialect == ShaderDialect::ES300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

// Whether the current context can run the renderer; false with the reason.
inline bool ContextUsable(std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  return true;  // the window asked for WebGL 2 and fails to open without it
#else
  if (epoxy_gl_version() >= 33) return true;
  why = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
        std::to_string(epoxy_gl_version() % 10);
  return false;
#endif
}

}  // namespace gl
