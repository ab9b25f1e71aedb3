#pragma once
// A linked GLSL program with cached uniform locations. Sources come without a #version line; the
// preamble of the dialect goes first.
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/gl/GL.h"

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles (behind the dialect's preamble; the fragment shader also behind `fragmentHead`) and
  // links; false with the compiler's message in `error`.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error,
             gl::ShaderDialect dialect = gl::kContextDialect, const char* fragmentHead = "");
  void Use() const { glUseProgram(_program); }
  GLuint program() const { return _program; }

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vector2& v);
  void Set(const char* name, const Vector3& v);
  void Set(const char* name, const Vector4& v);
  void Set(const char* name, const glm::mat3& m);
  void Set(const char* name, const glm::mat4& m);

 private:
  GLint Location(const char* name);
  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
};
