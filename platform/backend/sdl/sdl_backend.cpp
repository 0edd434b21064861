// The desktop backend: window and context set-up, events, the clock, drawing and pacing.
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/renderer.h"

namespace gs {

// Everything Start makes, let go of in reverse order: the renderer before its context, the
// context before its window, SDL last.
struct SdlBackend::Session {
  bool sdl = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  SdlInputCollector collector;
  glm::ivec2 window_{0}, drawable{1};

  ~Session() {
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdl) SDL_Quit();
  }
};

namespace {

// The multisampling of the 3D pass: GS_MSAA when set, else 4x on a GPU and none on a software
// rasteriser, where 4x costs several times the whole frame.
int SceneSamples() {
  if (const char* forced = std::getenv("GS_MSAA")) return std::atoi(forced);
  return GlRenderer::IsSoftwareRenderer() ? 0 : 4;
}

// SDL falls back to its invisible offscreen or dummy drivers when there is no display; a window
// nobody can see is only wanted when asked for by name.
bool HasVisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
}

}  // namespace

SdlBackend::SdlBackend(SdlWindowOptions options) : _options(std::move(options)) {}

SdlBackend::~SdlBackend() {
  Shutdown();
}

bool SdlBackend::Start(std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    _session.reset();
    return false;
  };
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const std::string noDisplay = "no display: set DISPLAY or run with --headless";
#ifdef __linux__
  // Without X11 or Wayland there is nothing to open; saying so beats the drivers' own noise.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    return fail(noDisplay);
#endif
  _session = std::make_unique<Session>();
  Session& s = *_session;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(noDisplay + " (" + SDL_GetError() + ")");
  s.sdl = true;
  if (!HasVisibleDisplay()) return fail(noDisplay);

  // A GL 3.3 core context. The window's framebuffer is single-sampled: the renderer multisamples
  // the 3D pass in a framebuffer of its own.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  s.window =
      SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, _options.width), std::max(1, _options.height), flags);
  if (s.window) s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) return fail(std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(s.window, s.context);
  SDL_GL_SetSwapInterval(1);  // vsync where the display offers it

  s.renderer = std::make_unique<GlRenderer>();
  std::string why;
  if (!s.renderer->Init(&why)) return fail(why);
  s.renderer->SetSceneSamples(SceneSamples());
  RefreshSizes();
  return true;
}

void SdlBackend::RefreshSizes() {
  Session& s = *_session;
  SDL_GetWindowSize(s.window, &s.window_.x, &s.window_.y);
  SDL_GL_GetDrawableSize(s.window, &s.drawable.x, &s.drawable.y);
  s.drawable = glm::max(s.drawable, glm::ivec2(1));
}

void SdlBackend::PollInput(InputState& input, BackendEvents& events) {
  if (!_session) {
    events.quit = true;
    return;
  }
  Session& s = *_session;
  s.collector.BeginFrame();
  auto hide = [&] {
    _hidden = true;
    events.hidden = true;
    events.shown = false;
  };
  auto show = [&] {
    _hidden = false;
    events.shown = true;
    events.hidden = false;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            hide();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            show();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.resized = true;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            events.quit = true;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        hide();
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        show();
        break;
      default:
        s.collector.Handle(e, s.window_, s.drawable);
        break;
    }
  }
  RefreshSizes();
  input = s.collector.state();
}

double SdlBackend::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

glm::ivec2 SdlBackend::DrawableSize() {
  return _session ? _session->drawable
                  : glm::ivec2(std::max(1, _options.width), std::max(1, _options.height));
}

void SdlBackend::Present(Engine& shown) {
  if (!_session) return;
  _presented = &shown;
  _session->renderer->Render(shown, _session->drawable.x, _session->drawable.y);
  SDL_GL_SwapWindow(_session->window);
}

bool SdlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
  if (!_session || !_presented) return false;
  Session& s = *_session;
  s.renderer->Render(*_presented, s.drawable.x, s.drawable.y);
  size = s.drawable;
  return s.renderer->ReadPixels(rgba, s.drawable.x, s.drawable.y);
}

void SdlBackend::WaitForNextFrame(double due) {
  double wait = due - Now();
  if (wait <= 0.0005) return;
  if (_hidden) {
    // An event (shown again, quit) ends the wait early; it stays queued for the next poll.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void SdlBackend::Shutdown() {
  _presented = nullptr;
  _session.reset();
}

}  // namespace gs
