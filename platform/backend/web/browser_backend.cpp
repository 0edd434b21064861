// The browser loop: WebGL2 context, html5 events, one engine frame and render per animation frame.
#include "platform/backend/web/browser_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/web/browser_storage.h"
#include "platform/backend/web/canvas_size.h"
#include "platform/backend/web/web_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/renderer.h"
#include "platform/services/app_settings.h"
#include "platform/services/paths.h"

namespace gs {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxFrameSeconds = 0.1;

// Frame times of the run, printed to the console now and then: engine frame and render (CPU,
// milliseconds) and the interval between animation frames.
struct FrameTimes {
  std::vector<double> cpu, render, interval;
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
  static double P95(std::vector<double> v) {
    if (v.empty()) return 0;
    std::size_t k = v.size() * 95 / 100;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
  }
  void Print(long long frame) {
    std::printf(
        "frame-times frame=%lld cpu_median_ms=%.2f cpu_p95_ms=%.2f render_median_ms=%.2f "
        "interval_median_ms=%.2f\n",
        frame, Median(cpu), P95(cpu), Median(render), Median(interval));
    cpu.clear();
    render.clear();
    interval.clear();
  }
};

struct BrowserRun {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Engine> faultScreen;
  BrowserOptions options;
  std::function<bool(InputState&, double)> beforeFrame;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<GlRenderer> renderer;
  WebInputCollector input;
  glm::vec2 css{1.0f};
  glm::ivec2 drawable{1};
  double lastMs = 0;
  bool resumed = true;
  bool stopped = false;
  FrameTimes times;

  Engine& shown() { return faultScreen ? *faultScreen : *engine; }

  void RefreshSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    css = {static_cast<float>(w), static_cast<float>(h)};
    glm::ivec2 pixels = CanvasPixels(css, emscripten_get_device_pixel_ratio());
    if (pixels != drawable) {
      drawable = pixels;
      emscripten_set_canvas_element_size(kCanvas, drawable.x, drawable.y);
    }
    input.SetCanvas(css, drawable);
    if (drawable.x != shown().screenWidth() || drawable.y != shown().screenHeight())
      shown().SetScreenSize(drawable.x, drawable.y);
  }

  void Frame() {
    if (stopped) return;
    double nowMs = emscripten_get_now();
    int fps = Application::TargetFrameRate();
    double normalFrame = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    double interval = (nowMs - lastMs) / 1000.0;
    double dt = resumed ? normalFrame : std::clamp(interval, 0.0, kMaxFrameSeconds);
    if (!resumed) times.interval.push_back(interval * 1000.0);
    resumed = false;
    lastMs = nowMs;

    if (engine->failed() && !faultScreen) {
      if (options.faultScreen) faultScreen = options.faultScreen(engine->fault());
      if (!faultScreen) {
        stopped = true;
        emscripten_cancel_main_loop();
        return;
      }
    }
    RefreshSize();
    InputState state = input.state();
    input.BeginFrame();
    double at = shown().frameCount() == 0 ? 0.0 : shown().time() + dt;
    if (!faultScreen && beforeFrame && !beforeFrame(state, at)) {
      stopped = true;
      emscripten_cancel_main_loop();
      return;
    }
    double start = emscripten_get_now();
    shown().Frame(state, dt);
    double afterFrame = emscripten_get_now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer->Render(shown(), drawable.x, drawable.y);
    double afterRender = emscripten_get_now();
    times.cpu.push_back(afterFrame - start);
    times.render.push_back(afterRender - afterFrame);
    if (options.statsEvery > 0 && shown().frameCount() % options.statsEvery == 0)
      times.Print(shown().frameCount());
  }
};

std::unique_ptr<BrowserRun> gRun;

glm::vec2 TargetOf(long x, long y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  WebTouchKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebTouchKind::Start
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebTouchKind::Move
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebTouchKind::End
                                                           : WebTouchKind::Cancel;
  WebTouch changed[32];
  std::size_t n = 0;
  for (int i = 0; i < e->numTouches && i < 32; ++i)
    if (e->touches[i].isChanged)
      changed[n++] = {e->touches[i].identifier,
                      TargetOf(e->touches[i].targetX, e->touches[i].targetY)};
  gRun->input.OnTouchTime(e->timestamp);
  gRun->input.OnTouch(kind, std::span<const WebTouch>(changed, n));
  return EM_TRUE;  // handled: the browser makes no mouse events from this touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebMouseKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebMouseKind::Down
                      : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebMouseKind::Move
                                                           : WebMouseKind::Up;
  int button = type == EMSCRIPTEN_EVENT_MOUSELEAVE ? 0 : e->button;
  gRun->input.OnMouse(kind, TargetOf(e->targetX, e->targetY), button, e->timestamp);
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat) return EM_FALSE;
  int key = WebInputCollector::KeyFor(e->code);
  gRun->input.OnKey(key);
  return key >= 0 ? EM_TRUE : EM_FALSE;
}

// Hidden: the frames stop and the clock stands still; shown again: they go on from there.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gRun->stopped) return EM_FALSE;
  if (e->hidden) {
    emscripten_pause_main_loop();
    Log::Info("the page is hidden: the game is paused");
  } else {
    gRun->resumed = true;
    emscripten_resume_main_loop();
    Log::Info("the page is shown again: the game goes on");
  }
  return EM_FALSE;
}

void RunFrame() {
  gRun->Frame();
}

}  // namespace

void UseBrowserFolders() {
  Paths::SetResourceFolder("/resources");
  Paths::SetDataFolder(kBrowserDataFolder);
  setenv("GS_FONT_DIR", "/fonts", 1);
}

bool BrowserFramesRunning() {
  return gRun && !gRun->stopped;
}

bool StartInBrowser(std::unique_ptr<Engine> engine, BrowserOptions options,
                    std::function<bool(InputState& input, double now)> beforeFrame,
                    std::string* error) {
  auto run = std::make_unique<BrowserRun>();
  run->engine = std::move(engine);
  run->options = std::move(options);
  run->beforeFrame = std::move(beforeFrame);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // The browser multisamples the canvas (GS_MSAA=0 turns it off): the renderer's own multisampled
  // pass cannot be resolved into a WebGL canvas, whose format it need not match.
  const char* msaa = std::getenv("GS_MSAA");
  attributes.antialias = msaa && std::atoi(msaa) == 0 ? EM_FALSE : EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  run->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (run->context <= 0) {
    *error = "this browser offers no WebGL2 on the canvas";
    return false;
  }
  emscripten_webgl_make_context_current(run->context);
  run->renderer = std::make_unique<GlRenderer>();
  if (!run->renderer->Init(error)) return false;
  run->renderer->SetSceneSamples(0);

  gRun = std::move(run);
  gRun->RefreshSize();
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  // A drag that leaves the canvas ends there.
  emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  gRun->lastMs = emscripten_get_now();
  emscripten_set_main_loop(RunFrame, 0, EM_FALSE);
  return true;
}

}  // namespace gs
