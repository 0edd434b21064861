// The browser as a backend: WebGL2 context, html5 events, the canvas size, and the animation
// frames that tick the frame loop.
#include "platform/backend/web/browser_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/web/web_audio_device.h"
#include "platform/backend/backend.h"
#include "platform/backend/web/browser_storage.h"
#include "platform/backend/web/canvas_size.h"
#include "platform/backend/web/web_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/gl/engine_frame.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/renderer.h"
#include "platform/services/paths.h"

namespace gs {

namespace {

constexpr const char* kCanvas = "#canvas";

// How long a level build may run between two animation frames. The page's loads all run behind
// the splash or the loading screen, and a software-drawn canvas costs tens of milliseconds a
// frame: building in slices, while the frame just presented is drawn, draws far fewer loading
// frames, and the bar still moves about ten times a second. GS_LOAD_SLICE_MS (?slice=N on the
// page) sets another length; 0 builds one step a frame, inside the frame.
constexpr double kLoadSliceMs = 60;

double LoadSliceSeconds() {
  const char* asked = std::getenv("GS_LOAD_SLICE_MS");
  return (asked && *asked ? std::atof(asked) : kLoadSliceMs) / 1000.0;
}

// Frame times (milliseconds) printed to the console every so many frames: the engine frame and
// everything before it on the CPU, the render submission, and the interval between frames.
struct FrameTimes {
  std::vector<double> cpu, render, interval;
  static double At(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
  }
  void Print(long long frame) {
    std::printf(
        "frame-times frame=%lld cpu_median_ms=%.2f cpu_p95_ms=%.2f render_median_ms=%.2f "
        "interval_median_ms=%.2f interval_p95_ms=%.2f\n",
        frame, At(cpu, 0.5), At(cpu, 0.95), At(render, 0.5), At(interval, 0.5), At(interval, 0.95));
    cpu.clear();
    render.clear();
    interval.clear();
  }
};

class BrowserBackend final : public Backend {
 public:
  bool Start(std::string* error) override {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The browser multisamples the canvas (GS_MSAA=0 turns it off): the renderer's own
    // multisampled pass cannot be resolved into a WebGL canvas, whose format it need not match.
    const char* msaa = std::getenv("GS_MSAA");
    attributes.antialias = msaa && std::atoi(msaa) == 0 ? EM_FALSE : EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    _context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (_context <= 0) {
      *error = "this browser offers no WebGL2 on the canvas";
      return false;
    }
    emscripten_webgl_make_context_current(_context);
    _renderer = std::make_unique<GlRenderer>();
    if (!_renderer->Init(error)) return false;
    _renderer->SetSceneSamples(0);
    RefreshSize();
    if (const char* every = std::getenv("GS_FRAME_STATS_EVERY")) _statsEvery = std::atoi(every);
    Listen();
    return true;
  }

  void PollInput(InputState& input, BackendEvents& events) override {
    double now = emscripten_get_now();
    if (_frames > 0) _times.interval.push_back(now - _polledAt);
    _polledAt = now;
    input = _input.state();
    _input.BeginFrame();
    events.hidden = _wentHidden;
    events.shown = _cameBack;
    events.resized = _resized;
    _wentHidden = _cameBack = _resized = false;
  }

  double Now() override { return emscripten_get_now() / 1000.0; }

  glm::ivec2 DrawableSize() override {
    RefreshSize();
    return _drawable;
  }

  void Present(Engine& shown) override {
    double start = emscripten_get_now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    RenderEngineFrame(*_renderer, shown, _drawable.x, _drawable.y);
    double end = emscripten_get_now();
    _times.cpu.push_back(start - _polledAt);
    _times.render.push_back(end - start);
    ++_frames;
    if (_statsEvery > 0 && _frames % _statsEvery == 0) _times.Print(_frames);
  }

  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override {
    size = _drawable;
    return _renderer && _renderer->ReadPixels(rgba, size.x, size.y);
  }

  void Shutdown() override {
    _renderer.reset();
    if (_context > 0) emscripten_webgl_destroy_context(_context);
    _context = 0;
  }

  // Hidden: the animation frames stop until the page is shown again; the frame loop hears of
  // both at its next poll and goes on from where it stood.
  void SetVisible(bool visible) {
    if (!visible) {
      _wentHidden = true;
      _cameBack = false;
      emscripten_pause_main_loop();
    } else {
      _cameBack = true;
      emscripten_resume_main_loop();
    }
  }

  WebInputCollector& input() { return _input; }
  void NoteResize() { _resized = true; }

 private:
  void RefreshSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    glm::vec2 css{static_cast<float>(w), static_cast<float>(h)};
    glm::ivec2 pixels = CanvasPixels(css, emscripten_get_device_pixel_ratio());
    if (pixels != _drawable) {
      _drawable = pixels;
      emscripten_set_canvas_element_size(kCanvas, _drawable.x, _drawable.y);
    }
    _input.SetCanvas(css, _drawable);
  }

  void Listen();

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
  std::unique_ptr<GlRenderer> _renderer;
  WebInputCollector _input;
  glm::ivec2 _drawable{0};
  bool _wentHidden = false, _cameBack = false, _resized = false;
  double _polledAt = 0;
  long long _frames = 0;
  int _statsEvery = 0;
  FrameTimes _times;
};

// What the animation frames run, kept until the run is over.
struct BrowserRun {
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FrameLoop> loop;
  bool running = false;
};

std::unique_ptr<BrowserRun> gRun;

BrowserBackend& Self(void* user) {
  return *static_cast<BrowserBackend*>(user);
}

glm::vec2 Css(long x, long y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

// The page may start its sound only from inside a gesture of the player's: the first touch that
// ends, click or key lets it.
void PlayerGesture() {
  static bool seen = false;
  if (seen) return;
  seen = true;
  WebAudioFirstTap();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebTouchKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebTouchKind::Start
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebTouchKind::Move
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebTouchKind::End
                                                           : WebTouchKind::Cancel;
  WebTouch changed[32];
  std::size_t n = 0;
  for (int i = 0; i < e->numTouches && i < 32; ++i)
    if (e->touches[i].isChanged)
      changed[n++] = {e->touches[i].identifier, Css(e->touches[i].targetX, e->touches[i].targetY)};
  if (kind == WebTouchKind::End) PlayerGesture();
  Self(user).input().OnTouchTime(e->timestamp);
  Self(user).input().OnTouch(kind, std::span<const WebTouch>(changed, n));
  return EM_TRUE;  // handled: the browser makes no mouse events from this touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebMouseKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebMouseKind::Down
                      : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebMouseKind::Move
                                                           : WebMouseKind::Up;
  // A drag that leaves the canvas ends there.
  int button = type == EMSCRIPTEN_EVENT_MOUSELEAVE ? 0 : e->button;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) PlayerGesture();
  Self(user).input().OnMouse(kind, Css(e->targetX, e->targetY), button, e->timestamp);
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  if (e->repeat) return EM_FALSE;
  int key = WebInputCollector::KeyFor(e->code);
  PlayerGesture();
  Self(user).input().OnKey(key);
  return key >= 0 ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Self(user).SetVisible(!e->hidden);
  Log::Info(e->hidden ? "the page is hidden: the game is paused"
                      : "the page is shown again: the game goes on");
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  Self(user).NoteResize();
  return EM_FALSE;
}

void BrowserBackend::Listen() {
  void* self = this;
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(kCanvas, self, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
}

void AnimationFrame() {
  if (gRun->loop->Tick()) {
    // The frame just presented goes to the browser's drawing now, and a level build runs while
    // it is drawn rather than before the next one.
    if (!gRun->loop->showingFaultScreen() && !gRun->engine->failed() &&
        gRun->engine->scenes().IsLoading()) {
      glFlush();
      gRun->engine->scenes().BuildBetweenFrames();
    }
    return;
  }
  gRun->running = false;
  emscripten_cancel_main_loop();
  gRun->backend->Shutdown();
}

}  // namespace

void UseBrowserFolders() {
  Paths::SetResourceFolder("/resources");
  Paths::SetDataFolder(kBrowserDataFolder);
  setenv("GS_FONT_DIR", "/fonts", 1);
}

bool BrowserFramesRunning() {
  return gRun && gRun->running;
}

std::unique_ptr<Backend> MakeBrowserBackend() {
  return std::make_unique<BrowserBackend>();
}

void RunInBrowser(std::unique_ptr<Backend> backend, std::unique_ptr<Engine> engine,
                  FrameLoopOptions loop) {
  auto run = std::make_unique<BrowserRun>();
  run->backend = std::move(backend);
  run->engine = std::move(engine);
  run->loop = std::make_unique<FrameLoop>(*run->backend, *run->engine, std::move(loop));
  run->engine->scenes().SetBuildSlice(LoadSliceSeconds(),
                                      [] { return emscripten_get_now() / 1000.0; });
  run->running = true;
  gRun = std::move(run);
  emscripten_set_main_loop(AnimationFrame, 0, EM_FALSE);
}

}  // namespace gs
