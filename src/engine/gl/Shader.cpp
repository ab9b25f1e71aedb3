/*
 * Turns GLSL source into a linked program and sets its uniforms by name. Build sends both stages
 * through Compile, then links; the first failure ends it with the reason in `error`, after the
 * program's name. Set writes to whichever program is current, so Use must come first.
 */
#include "engine/gl/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace {
GLuint Compile(GLenum kind, const char* head, const char* source, gl::ShaderDialect dialect, std::string& error) {
  GLuint s = glCreateShader(kind);
  // GL joins the three strings in order, so the preamble stays first and an empty head adds
  // nothing.
  const char* parts[] = {gl::ShaderPreamble(dialect), head, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() {
  if (_program) glDeleteProgram(_program);
}

bool Shader::Build(const std::string& name, const char* vs, const char* fs, std::string& error,
                   gl::ShaderDialect dialect, const char* fragmentHead) {
  GLuint v = Compile(GL_VERTEX_SHADER, "", vs, dialect, error);
  // The comma operator stores the prefixed message first, then returns false.
  if (!v) return error = name + ": " + error, false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentHead, fs, dialect, error);
  if (!f) {
    glDeleteShader(v);
    return error = name + ": " + error, false;
  }
  _program = glCreateProgram();
  glAttachShader(_program, v);
  glAttachShader(_program, f);
  glLinkProgram(_program);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(_program, sizeof(log), nullptr, log);
    error = name + ": link: " + log;
    return false;
  }
  return true;
}

GLint Shader::Location(const char* name) {
  auto it = _locations.find(name);
  if (it != _locations.end()) return it->second;
  // A name the program lacks gives -1, cached as well; glUniform calls silently ignore that
  // location.
  GLint loc = glGetUniformLocation(_program, name);
  _locations.emplace(name, loc);
  return loc;
}

void Shader::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void Shader::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void Shader::Set(const char* n, const Vector2& v) { glUniform2fv(Location(n), 1, glm::value_ptr(v)); }
void Shader::Set(const char* n, const Vector3& v) { glUniform3fv(Location(n), 1, glm::value_ptr(v)); }
void Shader::Set(const char* n, const Vector4& v) { glUniform4fv(Location(n), 1, glm::value_ptr(v)); }
// No transpose: glm already stores columns first, as GL expects.
void Shader::Set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(Location(n), 1, GL_FALSE, glm::value_ptr(m)); }
void Shader::Set(const char* n, const glm::mat4& m) { glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(m)); }
