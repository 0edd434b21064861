// The desktop loop: window and context set-up, events, frame, render, screenshots, swap, pacing.
#include "platform/backend/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl.h"
#include "platform/loop/png.h"
#include "platform/render/gl/renderer.h"
#include "platform/services/app_settings.h"

namespace gs {

namespace {

constexpr double kMaxFrameSeconds = 0.1;
constexpr double kTimeEpsilon = 1e-9;

int Fail(const std::string& message) {
  std::fprintf(stderr, "glamstream: %s\n", message.c_str());
  return 1;
}

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlSession() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Opens the window and a GL 3.3 core context. The window's framebuffer is single-sampled: the
// renderer multisamples the 3D pass in a framebuffer of its own.
bool OpenWindow(SdlSession& s, const DesktopOptions& options, std::string* error) {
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
  s.window = SDL_CreateWindow("Glam Stream", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.width), std::max(1, options.height), flags);
  if (s.window) s.context = SDL_GL_CreateContext(s.window);
  if (s.context) return true;
  *error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
  return false;
}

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

struct PendingShot {
  double time;
  std::string path;
  bool taken = false;
};

}  // namespace

namespace {
// Frame-time samples of a windowed run: engine frame (CPU), render submission, frame interval.
struct FrameStats {
  std::vector<double> cpu, render, interval;
  void Add(double c, double r, double i) {
    cpu.push_back(c);
    render.push_back(r);
    if (i > 0) interval.push_back(i);
  }
  static std::string Line(const char* what, std::vector<double> v) {
    if (v.empty()) return std::string(what) + ": no frames";
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
      return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))] * 1000.0;
    };
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s: median %.2f ms, p99 %.2f ms, max %.2f ms (%zu frames)",
                  what, at(0.5), at(0.99), v.back() * 1000.0, v.size());
    return buf;
  }
  void Print() const {
    Log::Info(Line("engine frame (CPU)", cpu));
    Log::Info(Line("render", render));
    Log::Info(Line("frame interval", interval));
  }
};
}  // namespace

int RunDesktop(Engine& engine, const DesktopOptions& options,
               const std::function<bool(InputState& input)>& beforeFrame) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const std::string noDisplay = "no display: set DISPLAY or run with --headless";
#ifdef __linux__
  // Without X11 or Wayland there is nothing to open; saying so beats the drivers' own noise.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    return Fail(noDisplay);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Fail(noDisplay + " (" + SDL_GetError() + ")");
  SdlSession session;
  if (!HasVisibleDisplay()) return Fail(noDisplay);
  std::string error;
  if (!OpenWindow(session, options, &error)) return Fail(error);
  SDL_GL_MakeCurrent(session.window, session.context);
  SDL_GL_SetSwapInterval(1);  // vsync where the display offers it

  GlRenderer renderer;
  if (!renderer.Init(&error)) return Fail(error);
  renderer.SetSceneSamples(SceneSamples());

  std::vector<PendingShot> shots;
  for (const auto& [time, path] : options.screenshots) shots.push_back({time, path});

  // Once the game has a fault it stands still and the window shows the fault screen, whose
  // clock carries the run's time on from where the game stopped.
  std::unique_ptr<Engine> faultScreen;
  double faultAt = 0;
  auto shown = [&]() -> Engine& { return faultScreen ? *faultScreen : engine; };
  auto runTime = [&] { return faultScreen ? faultAt + faultScreen->time() : engine.time(); };

  SdlInputCollector collector;
  glm::ivec2 window{0}, drawable{0};
  auto refreshSize = [&] {
    SDL_GetWindowSize(session.window, &window.x, &window.y);
    SDL_GL_GetDrawableSize(session.window, &drawable.x, &drawable.y);
    drawable = glm::max(drawable, glm::ivec2(1));
    if (drawable.x != shown().screenWidth() || drawable.y != shown().screenHeight())
      shown().SetScreenSize(drawable.x, drawable.y);
  };
  refreshSize();

  bool paused = false;
  bool resumed = false;
  double last = Seconds();
  double nextFrameDue = last;
  std::vector<std::uint8_t> pixels;
  // GS_FRAME_STATS=1 prints the distribution of frame times when the window closes.
  std::unique_ptr<FrameStats> stats;
  if (const char* want = std::getenv("GS_FRAME_STATS"); want && *want == '1')
    stats = std::make_unique<FrameStats>();

  for (;;) {
    collector.BeginFrame();
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
              paused = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
              if (paused) resumed = true;
              paused = false;
              break;
            case SDL_WINDOWEVENT_CLOSE:
              quit = true;
              break;
            default:
              break;
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          paused = true;
          break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
          if (paused) resumed = true;
          paused = false;
          break;
        case SDL_APP_TERMINATING:
          quit = true;
          break;
        default:
          collector.Handle(e, window, drawable);
          break;
      }
    }
    if (quit) break;
    if (paused) {
      SDL_WaitEventTimeout(nullptr, 100);  // the clock stands still until we are back
      continue;
    }
    refreshSize();

    int fps = Application::TargetFrameRate();
    double normalFrame = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    double now = Seconds();
    double dt = resumed ? normalFrame : std::clamp(now - last, 0.0, kMaxFrameSeconds);
    if (resumed) nextFrameDue = now;
    resumed = false;
    last = now;

    if (engine.failed() && !faultScreen) {
      if (options.faultScreen) faultScreen = options.faultScreen(engine.fault());
      if (!faultScreen) break;
      faultAt = engine.time();
      refreshSize();
    }

    InputState input = collector.state();
    if (!faultScreen && beforeFrame && !beforeFrame(input)) break;
    double frameStart = Seconds();
    shown().Frame(input, dt);
    double frameCpu = Seconds();
    renderer.Render(shown(), drawable.x, drawable.y);
    if (stats) stats->Add(frameCpu - frameStart, Seconds() - frameCpu, dt);

    bool haveFrame = false;
    for (PendingShot& shot : shots) {
      if (shot.taken || runTime() + kTimeEpsilon < shot.time) continue;
      shot.taken = true;
      if (!haveFrame) haveFrame = renderer.ReadPixels(pixels, drawable.x, drawable.y);
      std::string why;
      // A picture that was asked for and is missing is a fault of the run.
      if (!haveFrame)
        engine.Fail("cannot read back the frame for " + shot.path);
      else if (WritePng(shot.path, pixels, drawable.x, drawable.y, &why))
        Log::Info("screenshot " + shot.path);
      else
        engine.Fail(why);
    }
    SDL_GL_SwapWindow(session.window);
    if (options.maxSeconds > 0 && runTime() + kTimeEpsilon >= options.maxSeconds) break;

    // Frame pacing: when vsync already holds us to the display, this sleeps little or not at all.
    if (fps > 0) {
      nextFrameDue += 1.0 / fps;
      double after = Seconds();
      if (nextFrameDue < after - normalFrame) nextFrameDue = after;  // fell behind: don't race
      double wait = nextFrameDue - after;
      if (wait > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else {
      nextFrameDue = Seconds();
    }
  }
  if (stats) stats->Print();
  return 0;
}

}  // namespace gs
