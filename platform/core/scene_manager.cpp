// Scene loading in single mode: builders run one step a frame, activation replaces open scenes.
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace gs {
namespace {
// The transparent comparator lets find() take a string_view without building a string.
std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
  static std::map<std::string, SceneManager::Builder, std::less<>> registry;
  return registry;
}
// Takes the builder by value: the coroutine starts suspended, so its frame needs its own copy
// until the first Step() runs it.
SceneBuild RunSimple(SceneManager::SimpleBuilder builder) {
  builder();
  co_return;
}
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool SceneBuild::Step() {
  if (!_h || _h.done()) return true;
  _h.resume();
  // The error is cleared before it is rethrown, so a later Step() sees only a finished coroutine
  // and returns true.
  if (_h.promise().error) {
    auto error = _h.promise().error;
    _h.promise().error = nullptr;
    std::rethrow_exception(error);
  }
  return _h.done();
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
  Registry()[std::move(name)] = std::move(builder);
}

void SceneManager::RegisterSimple(std::string name, SimpleBuilder builder) {
  Registry()[std::move(name)] = [builder] { return RunSimple(builder); };
}

bool SceneManager::IsRegistered(std::string_view name) {
  return Registry().find(name) != Registry().end();
}

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, _] : Registry()) names.push_back(name);
  return names;
}

// The scene starts with isLoaded false, so IsLive() is false for it while it is being built.
int SceneManager::NewScene(std::string name) {
  Scene s;
  s.handle = _nextHandle++;
  s.name = std::move(name);
  _scenes.push_back(s);
  return s.handle;
}

bool SceneManager::IsLive(int handle) const {
  if (handle == kKeptScene) return true;
  for (const auto& s : _scenes)
    if (s.handle == handle) return s.isLoaded;
  return false;
}

Scene SceneManager::GetActiveScene() const {
  for (const auto& s : _scenes)
    if (s.handle == _engine._activeScene) return s;
  return {};
}

std::vector<Scene> SceneManager::OpenScenes() const {
  std::vector<Scene> out;
  for (const auto& s : _scenes)
    if (s.isLoaded) out.push_back(s);
  return out;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Log::Error("scene '" + std::string(name) + "' is not registered");
    return nullptr;
  }
  Load load;
  load.op = std::make_shared<AsyncOperation>();
  load.op->sceneName = std::string(name);
  // A SceneBuild coroutine starts suspended, so this runs none of the builder's body.
  load.build = it->second();
  load.scene = NewScene(std::string(name));
  auto op = load.op;
  _loads.push_back(std::move(load));
  Trace::Emit("scene", {{"name", std::string(name)}, {"what", "loading"}});
  return op;
}

// Runs one step with _buildScene set to the load's scene and then puts the previous value back,
// even after an exception. A failed step returns true with op->error set, so callers must look at
// the error before taking the load as built.
bool SceneManager::RunBuildStep(Load& load) {
  int previous = _engine._buildScene;
  _engine._buildScene = load.scene;
  bool done = true;
  try {
    done = load.build.Step();
  } catch (const std::exception& e) {
    load.op->error = e.what();
  } catch (...) {
    load.op->error = "unknown error";
  }
  _engine._buildScene = previous;
  return done;
}

void SceneManager::SetBuildSlice(double seconds, std::function<double()> clock) {
  _buildSlice = std::max(0.0, seconds);
  _clock = std::move(clock);
}

bool SceneManager::RunBuildSlice(Load& load) {
  const double slice = _buildSlice;
  if (slice <= 0) return RunBuildStep(load);
  auto clock = [this] { return _clock ? _clock() : SteadySeconds(); };
  const double start = clock();
  double stepStart = start;
  for (;;) {
    if (RunBuildStep(load) || !load.op->error.empty()) return true;
    // A step as long as the last one would have to fit too: the slice is a limit, not a floor.
    const double now = clock();
    // With a slice of 10 ms and steps of 4 ms, 4 + 4 fits after the first step, but 8 + 4 does not
    // after the second, so two steps run.
    if (now - start + (now - stepStart) > slice) return false;
    stepStart = now;
  }
}

bool SceneManager::LoadScene(std::string_view name) {
  auto op = LoadSceneAsync(name);
  if (!op) return false;
  // The load just queued is taken off the back again, so this function drives it alone and earlier
  // loads keep their place for Advance().
  Load load = std::move(_loads.back());
  _loads.pop_back();
  while (!RunBuildStep(load) && load.op->error.empty()) {
  }
  if (!load.op->error.empty()) {
    _engine.Fail("building scene '" + load.op->sceneName + "' failed: " + load.op->error);
    _engine.UnloadScenesExcept(-100, load.scene);
    return false;
  }
  _engine.ActivateScene(load.scene);
  op->progress = 1;
  op->isDone = true;
  op->completed.Raise(*op);
  return true;
}

void SceneManager::NoteBuildProgress(Load& load) {
  float p = load.built ? 1.0f : std::clamp(load.build.progress(), 0.0f, 1.0f);
  // Progress never goes back: a yield of 0.5 gives 0.45, and a later yield of 0.3 (0.27) leaves it
  // there.
  load.op->progress = std::max(load.op->progress, 0.9f * p);
  if (load.built) load.op->progress = 0.9f;
}

void SceneManager::BuildBetweenFrames() {
  if (_buildSlice <= 0 || _loads.empty()) return;
  Load& load = _loads.front();
  if (load.built) return;
  load.built = RunBuildSlice(load);
  load.builtBetweenFrames = true;
  NoteBuildProgress(load);
}

// Moves only the front load on, so queued loads run one after another. Without a build slice, a
// one-step builder takes three calls: the first marks the start, the second builds, the third
// activates.
void SceneManager::Advance() {
  if (_loads.empty()) return;
  Load& load = _loads.front();
  if (!load.started) {
    // The load begins on the frame after it was asked for, so it always spans several frames.
    load.started = true;
    return;
  }
  // A frame after a slice built between frames builds nothing of its own; a build that ended
  // between frames is met here like one that ended now.
  const bool buildNow = !load.built && !load.builtBetweenFrames;
  // The flag excuses one frame only; without another slice between frames, the next call builds
  // here again.
  load.builtBetweenFrames = false;
  if (buildNow) {
    load.built = RunBuildSlice(load);
    NoteBuildProgress(load);
  }
  if (!load.op->error.empty()) {
    _engine.Fail("building scene '" + load.op->sceneName + "' failed: " + load.op->error);
    _engine.UnloadScenesExcept(-100, load.scene);
    auto op = load.op;
    _loads.erase(_loads.begin());
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                                 [&](const Scene& s) { return s.handle == load.scene; }),
                  _scenes.end());
    return;
  }
  if (!load.built || buildNow) return;  // activation happens on a later frame
  // A load held back here stays at the front, so the loads behind it wait too.
  if (!load.op->allowSceneActivation) return;
  // Copied out because the erase destroys the Load. It leaves the list before activation, so hooks
  // that ask for another scene find the list without it.
  auto op = load.op;
  int scene = load.scene;
  _loads.erase(_loads.begin());
  _engine.ActivateScene(scene);
  op->progress = 1;
  op->isDone = true;
  op->completed.Raise(*op);
}

}  // namespace gs
