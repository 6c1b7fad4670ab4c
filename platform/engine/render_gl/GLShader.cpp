/*
 * Turns a pair of GLSL sources into a linked program. Build compiles the vertex stage, then the
 * fragment stage if the first succeeded, and links the two; a failure at any step logs the
 * driver's text, frees the objects made so far and returns null. The destructor deletes the
 * program, so the GL context must still be current then.
 */
#include "engine/render_gl/GLShader.h"

#include <vector>

#include "engine/core/Log.h"

namespace rb {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length GL reports includes the terminating null and is 0 when there is no log, so one
  // zeroed byte is the least that still reads as an empty C string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return text.data();
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("gl", "{} {} shader does not compile: {}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GLShader> GLShader::Build(const std::string& name, const char* vertexSource,
                                          const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = vs != 0 ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (fs == 0) {
    // If the vertex stage failed, vs is 0, which glDeleteShader ignores.
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are merely flagged here; GL frees them once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("gl", "{} shader does not link: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<GLShader>(new GLShader(program));
}

GLShader::~GLShader() { glDeleteProgram(program_); }

}  // namespace rb
