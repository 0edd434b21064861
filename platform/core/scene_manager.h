// Scenes: registered by name as builder functions, loaded in single mode.
//
// A builder creates the objects, components and design-time values of a scene. It may be a
// plain function (one step) or a SceneBuild coroutine that `co_yield`s its progress (0..1)
// between steps; the loader runs one step per frame in step 2 of the frame, so a load takes
// several frames and its progress grows. Hooks never run for a scene that is still loading.
// With a build slice (SetBuildSlice) a frame runs steps until that much wall time is spent, so a
// load behind a loading screen takes fewer frames where drawing one is dear.
//
// LoadSceneAsync: progress goes from 0 to 0.9 while the builder runs; it stays at 0.9 while
// allowSceneActivation is false. Once the builder is done and activation is allowed, in step 2 of
// a later frame, every open scene is unloaded (its objects destroyed, objects kept with
// DontDestroyOnLoad survive), the new scene becomes the active scene, all its Awake/OnEnable hooks
// run, progress becomes 1, isDone becomes true and `completed` is raised.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/coro.h"
#include "platform/core/event.h"

namespace gs {

class Engine;

// A scene builder written as a coroutine: `co_yield 0.5f;` ends a step and reports progress.
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0;
    SceneBuild get_return_object() { return SceneBuild(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  SceneBuild() = default;
  explicit SceneBuild(Handle h) : _h(h) {}
  SceneBuild(SceneBuild&& o) noexcept : _h(std::exchange(o._h, {})) {}
  SceneBuild& operator=(SceneBuild&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~SceneBuild() {
    if (_h) _h.destroy();
  }
  // Runs one step; returns true when the builder has finished. Rethrows a builder's error.
  bool Step();
  float progress() const { return _h ? _h.promise().progress : 1.0f; }

 private:
  Handle _h;
};

struct Scene {
  int handle = -1;
  std::string name;
  bool isLoaded = false;
  bool IsValid() const { return handle >= 0; }
};

class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
  std::string error;  // set when the builder failed; the load then stops
  Event<AsyncOperation&> completed;
};

class SceneManager {
 public:
  using Builder = std::function<SceneBuild()>;
  using SimpleBuilder = std::function<void()>;

  friend class Engine;
  explicit SceneManager(Engine& engine) : _engine(engine) {}

  // Builders are registered once per process (content registers them at start-up).
  // BUILD is either a SceneBuild coroutine function or a plain function (one step).
  template <class F>
  static void Register(std::string name, F build) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, SceneBuild>)
      RegisterBuilder(std::move(name), Builder(std::move(build)));
    else
      RegisterSimple(std::move(name), SimpleBuilder(std::move(build)));
  }
  static void RegisterBuilder(std::string name, Builder builder);
  static void RegisterSimple(std::string name, SimpleBuilder builder);
  static bool IsRegistered(std::string_view name);
  static std::vector<std::string> RegisteredNames();

  // Starts loading NAME in the background; nullptr (and an error in the log) for an unknown name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Builds and activates NAME at once (the first scene of a run, tests). False for an unknown name.
  bool LoadScene(std::string_view name);

  Scene GetActiveScene() const;
  std::vector<Scene> OpenScenes() const;
  bool IsLoading() const { return !_loads.empty(); }
  // Whether objects of this scene handle take part in the frame (loaded scenes and kept objects).
  bool IsLive(int handle) const;
  static constexpr int kKeptScene = -2;
  static constexpr int kTemplateScene = -3;

  // How much wall time the builder of a loading scene may take in one frame: steps go on while
  // the time spent plus the length of the last step still fits, and at least one step runs.
  // 0 (the default): one step a frame, so a run's frames are the same on every machine. CLOCK
  // gives seconds (unset: a steady clock).
  void SetBuildSlice(double seconds, std::function<double()> clock = {});
  double buildSlice() const { return _buildSlice; }
  // Runs a build slice of the scene loading now outside a frame, for a backend whose frames are
  // drawn elsewhere: it builds while the frame it has just handed on is drawn (from the frame that
  // asked for the load on), and the next frame builds nothing of its own. Activation still waits
  // for a later frame's step 2. Does nothing without a build slice or once the builder is done.
  // A builder's failure is met at the next frame's step 2.
  void BuildBetweenFrames();

  // Step 2 of the frame.
  void Advance();

 private:
  struct Load {
    std::shared_ptr<AsyncOperation> op;
    SceneBuild build;
    int scene = -1;
    bool started = false;
    bool built = false;
    bool builtBetweenFrames = false;  // since the last frame
  };
  int NewScene(std::string name);
  bool RunBuildStep(Load& load);
  // Runs LOAD's steps for this frame (one, or as many as the build slice takes).
  bool RunBuildSlice(Load& load);
  void NoteBuildProgress(Load& load);

  Engine& _engine;
  std::vector<Load> _loads;
  std::vector<Scene> _scenes;
  int _nextHandle = 0;
  double _buildSlice = 0;
  std::function<double()> _clock;
};

}  // namespace gs
