// The renderer's shaders also build as GLSL ES 3.00 (the browser build's language), checked on a
// GLES 3 context of Mesa's surfaceless EGL.
#include <epoxy/egl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/shader.h"
#include "platform/render/gl/shader_sources.h"

namespace gs {
namespace {

// A current GLES 3 context with no surface, or a reason why there is none.
class Gles3Context {
 public:
  // Each failed step stores a reason in _why, and the caller skips the test on it. _context stays
  // EGL_NO_CONTEXT until a context has been created, so the destructor can tell what there is to
  // release.
  Gles3Context() {
    _display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr)) {
      _why = "no surfaceless EGL display";
      return;
    }
    // EGL_SURFACE_TYPE defaults to window support when left out, which a surfaceless display need
    // not offer, so pbuffer support is named explicitly.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The API must be bound before eglCreateContext, which creates a context for the bound API.
    // eglChooseConfig may succeed with zero matches, hence the separate check of count.
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        !eglChooseConfig(_display, configAttributes, &config, 1, &count) || count < 1) {
      _why = "no GLES 3 config";
      return;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (_context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
      _why = "no GLES 3 context";
  }
  // The context is released before it is destroyed, because EGL defers destruction of one that is
  // still current. The API binding is per thread and outlives this object, so desktop GL is bound
  // again even when construction failed.
  ~Gles3Context() {
    if (_context != EGL_NO_CONTEXT) {
      eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(_display, _context);
    }
    eglBindAPI(EGL_OPENGL_API);
  }
  const std::string& why() const { return _why; }

 private:
  EGLDisplay _display = EGL_NO_DISPLAY;
  EGLContext _context = EGL_NO_CONTEXT;
  std::string _why;
};

TEST(EsShaderTest, EveryRendererShaderBuildsAsGlslEs300) {
  // Declared ahead of the loop so that each ShaderProgram below is built and destroyed while this
  // context is current.
  Gles3Context context;
  if (!context.why().empty()) GTEST_SKIP() << "GLES 3 is unavailable here: " << context.why();
  ASSERT_EQ(epoxy_is_desktop_gl(), false);
  struct Program {
    const char* name;
    std::string_view vertex, fragment;
  };
  const Program programs[] = {{"mesh", shaders::kMeshVertex, shaders::kMeshFragment},
                              {"billboard", shaders::kBillboardVertex, shaders::kBillboardFragment},
                              {"ui", shaders::kUiVertex, shaders::kUiFragment}};
  for (const Program& p : programs) {
    ShaderProgram program;
    std::string error;
    EXPECT_TRUE(program.Build(p.name, p.vertex, p.fragment, &error, ShaderDialect::GlslEs300))
        << error;
  }
}

}  // namespace
}  // namespace gs
