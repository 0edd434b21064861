// EGL surfaceless context + framebuffer objects for rendering with no display.
#include "platform/backend/offscreen/offscreen.h"

#include <epoxy/egl.h>

#include <cstring>

#include "platform/loop/png.h"

namespace gs {

// The EGL_NO_ defaults mark what has not been made yet; the destructor tests the context to see
// whether there is anything to release.
struct OffscreenTarget::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// Looks for NAME as a whole word in a space-separated list, since strstr alone also finds it
// inside longer names: "EGL_EXT_platform" in "EGL_EXT_platform_base" is followed by an underscore
// and is passed over. A null list, which eglQueryString gives on failure, counts as having no
// extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError also resets the stored error and each EGL call overwrites it, so this must run right
// after the call that failed.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string("offscreen rendering unavailable: ") + what + " (EGL error " + code + ")";
}

// Prefers Mesa's surfaceless platform, which needs no display server, and otherwise takes the
// default display. The extensions are asked of EGL_NO_DISPLAY because the choice comes before any
// display is open.
EGLDisplay OpenDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
      HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
    EGLDisplay d =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

// Builds in order of dependence: display, context, framebuffer, renderer. A failure at any step
// returns null and destroys the partly built target, so the destructor must cope with every stage.
// On success the new context is left current on the calling thread.
std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string* error,
                                                         int samples) {
  auto fail = [&](std::string message) -> std::unique_ptr<OffscreenTarget> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (width <= 0 || height <= 0) return fail("offscreen target needs a positive size");

  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  target->_width = width;
  target->_height = height;
  target->_egl = std::make_unique<Egl>();
  Egl& egl = *target->_egl;

  egl.display = OpenDisplay();
  if (egl.display == EGL_NO_DISPLAY) return fail(EglError("no EGL display"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(egl.display, &major, &minor)) {
    egl.display = EGL_NO_DISPLAY;
    return fail(EglError("eglInitialize failed"));
  }
  // MakeCurrent binds the context with no surface at all, which EGL permits only with this
  // extension.
  if (!HasExtension(eglQueryString(egl.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    return fail("offscreen rendering unavailable: EGL has no surfaceless contexts");
  // Must come before eglCreateContext, which makes a context for the API bound on this thread; the
  // default is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglError("desktop OpenGL is not offered"));

  // The surface type is spelled out because EGL otherwise asks for window-capable configs, which a
  // display without windows may not have. No pbuffer is made; the frame is drawn into the
  // renderbuffers.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count is tested as well.
  if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &configs) || configs < 1)
    return fail(EglError("no RGBA8 OpenGL config"));

  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl.context == EGL_NO_CONTEXT) return fail(EglError("no OpenGL 3.3 core context"));
  // The GL calls in MakeFramebuffers and in the renderer's Init need a current context.
  if (!target->MakeCurrent()) return fail(EglError("eglMakeCurrent failed"));

  std::string why;
  if (!target->MakeFramebuffers(&why)) return fail("offscreen rendering unavailable: " + why);
  target->_renderer = std::make_unique<GlRenderer>();
  if (!target->_renderer->Init(&why)) return fail(why);
  target->_renderer->SetSceneSamples(samples);
  return target;
}

// The renderer is reset by hand while the context is current; left to member destruction, it would
// go after the context had been destroyed. GL ignores the name 0 in the delete calls, so a target
// that failed before making its buffers passes through here too.
OffscreenTarget::~OffscreenTarget() {
  if (!_egl || _egl->context == EGL_NO_CONTEXT) return;
  if (MakeCurrent()) {
    _renderer.reset();
    glDeleteFramebuffers(1, &_fbo);
    GLuint buffers[2] = {_color, _depth};
    glDeleteRenderbuffers(2, buffers);
  }
  // A context that is still current is only marked for deletion, so it is unbound first. This
  // unbinds another target's context as well, which that target binds again at its next
  // MakeCurrent.
  eglMakeCurrent(_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(_egl->display, _egl->context);
  // The display stays initialised: other targets of this process share it.
}

// Each target has its own context, so Render and ReadPixels call this first; with several targets
// alive, another one's context may be current. The switch is skipped when it is not needed.
bool OffscreenTarget::MakeCurrent() {
  if (eglGetCurrentContext() == _egl->context) return true;
  return eglMakeCurrent(_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, _egl->context) == EGL_TRUE;
}

// On failure the objects already made stay in their fields for the destructor to delete. On
// success _fbo is left bound.
bool OffscreenTarget::MakeFramebuffers(std::string* error) {
  glGenFramebuffers(1, &_fbo);
  glGenRenderbuffers(1, &_color);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // GL leaves it to the driver whether a combination of formats can be drawn to, so completeness
  // is checked before the first frame.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "framebuffer incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void OffscreenTarget::Render(Engine& engine) {
  if (!MakeCurrent()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  _renderer->Render(engine, _width, _height);
  // Leaves this target's framebuffer bound whichever one the renderer used last.
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

// Returns what the last Render left in _fbo and draws nothing itself, so Render has to come first.
bool OffscreenTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
  if (!MakeCurrent()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  return _renderer->ReadPixels(rgba, _width, _height);
}

bool OffscreenTarget::WritePng(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> rgba;
  if (!ReadPixels(rgba)) {
    if (error) *error = "cannot read back the offscreen frame";
    return false;
  }
  // The gs:: is needed: inside the class, the member WritePng hides the free function of that
  // name.
  return gs::WritePng(path, rgba, _width, _height, error);
}

}  // namespace gs
