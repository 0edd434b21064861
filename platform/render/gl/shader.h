// GLSL programs built from sources written once for both GLSL 3.30 core and GLSL ES 3.00: the
// version line (and the ES precision line) go in front as separate source strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/gl/gl.h"

namespace gs {

// The two languages the sources are written for: the desktop's and the browser's.
enum class ShaderDialect { Glsl330, GlslEs300 };

// The dialect this build compiles its shaders in (ES in the browser build).
constexpr ShaderDialect NativeShaderDialect() {
#ifdef __EMSCRIPTEN__
  return ShaderDialect::GlslEs300;
#else
  return ShaderDialect::Glsl330;
#endif
}

// The version line put in front of every source.
std::string_view ShaderPrelude(ShaderDialect dialect = NativeShaderDialect());

// A linked program; moves, never copies; deletes the GL program when it goes.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept;
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure returns false and ERROR holds "shader NAME (stage): log".
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             std::string* error, ShaderDialect dialect = NativeShaderDialect());

  GLuint id() const { return _id; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
  void Use() const { glUseProgram(_id); }

 private:
  GLuint _id = 0;
};

}  // namespace gs
