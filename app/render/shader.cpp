/*
 * Turns a pair of GLSL sources into a linked program, with 0 and the driver's log as the failure
 * result. Each stage goes through compile before buildProgram links them, and every failing path
 * deletes the GL objects made so far, so the caller owns only a program that linked.
 */
#include "app/render/shader.h"

#include <vector>

namespace bs::render {

namespace {

GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so that data() is a valid empty string even when the driver reports
  // a log length of 0.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Still attached, the shaders are only marked here; GL frees them when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetProgramInfoLog(program, length, nullptr, text.data());
  if (error) *error = std::string("link: ") + text.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace bs::render
