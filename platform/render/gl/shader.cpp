// Shader compilation with readable errors: the shader's name, its stage and the driver's log.
#include "platform/render/gl/shader.h"

#include <utility>
#include <vector>

namespace gs {

// Builds GL programs out of source strings and keeps hold of the result. Build sends each stage
// through CompileStage, links the two, and hands the program to the ShaderProgram only after the
// link has succeeded. Errors travel back as text through the optional error pointer, with the
// driver's log fetched by InfoLog. A GL context must be current for each of these steps, the
// destructor included.
std::string_view ShaderPrelude(ShaderDialect dialect) {
  return dialect == ShaderDialect::GlslEs300 ? "#version 300 es\n" : "#version 330 core\n";
}

namespace {

// Every stage gets the precision line; GLSL 3.30 accepts and ignores it, ES needs it.
constexpr std::string_view kPrecision = "precision highp float;\nprecision highp int;\n";

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the closing zero in the length and reports 0 when there is no log. One zeroed char
  // at least keeps the text below a valid, empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  std::string text(log.data());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "(no log)" : text;
}

GLuint CompileStage(GLenum stage, std::string_view source, std::string_view name,
                    std::string* error, ShaderDialect dialect) {
  GLuint shader = glCreateShader(stage);
  std::string_view prelude = ShaderPrelude(dialect);
  const GLchar* strings[3] = {prelude.data(), kPrecision.data(), source.data()};
  // Explicit lengths are passed because a string_view need not end in a zero.
  GLint lengths[3] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(kPrecision.size()),
                      static_cast<GLint>(source.size())};
  glShaderSource(shader, 3, strings, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader object, so it is read before the delete.
    if (error)
      *error = "shader " + std::string(name) +
               (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " failed to compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_id) glDeleteProgram(_id);
}

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept : _id(std::exchange(o._id, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  // Without this test a self-move would delete the program and then keep its dead id.
  if (this != &o) {
    if (_id) glDeleteProgram(_id);
    _id = std::exchange(o._id, 0);
  }
  return *this;
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string* error,
                          ShaderDialect dialect) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name, error, dialect);
  if (!vs) return false;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name, error, dialect);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only marked here; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error)
      *error = "shader " + std::string(name) + " failed to link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only now, so a failed Build leaves it usable. After a successful one,
  // uniform locations must be asked for again.
  if (_id) glDeleteProgram(_id);
  _id = program;
  return true;
}

}  // namespace gs
