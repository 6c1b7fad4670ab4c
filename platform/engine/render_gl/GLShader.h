#pragma once
#include <epoxy/gl.h>
#include <memory>
#include <string>

namespace rb {

/// A linked GLSL program made from one vertex and one fragment shader.
class GLShader {
 public:
  /// Compiles and links; logs the driver's message (naming `name`) and returns null on failure.
  static std::unique_ptr<GLShader> Build(const std::string& name, const char* vertexSource,
                                         const char* fragmentSource);
  ~GLShader();
  GLShader(const GLShader&) = delete;
  GLShader& operator=(const GLShader&) = delete;

  /// Makes this the current program.
  void Use() const { glUseProgram(program_); }
  /// Location of a uniform (-1 when the driver optimised it away).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  explicit GLShader(GLuint program) : program_(program) {}
  GLuint program_;
};

}  // namespace rb
