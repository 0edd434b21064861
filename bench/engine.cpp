// Engine overhead: one frame of a scene whose objects each carry an every-frame hook, and one
// like a level scene, where most components (renderers, colliders, interface parts) have no
// every-frame work and a few have an Update, a timed routine or a repeating call.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

namespace {

class Spinner : public gs::Behaviour<Spinner> {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 0.01f; }
};

void BM_FrameWithUpdateHooks(benchmark::State& state) {
  gs::Engine engine;
  const int count = static_cast<int>(state.range(0));
  gs::SceneManager::Register("bench-objects", [count] {
    for (int i = 0; i < count; ++i)
      gs::Engine::Current().CreateObject('o' + std::to_string(i)).AddComponent<Spinner>();
  });
  engine.scenes().LoadScene("bench-objects");
  engine.Frame({}, 1.0 / 60);
  for (auto _ : state) engine.Frame({}, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdateHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Still : public gs::Behaviour<Still> {};

class Ticker : public gs::Behaviour<Ticker> {
 public:
  int ticks = 0;
  bool CallMethod(std::string_view name) override {
    if (name != "Tick") return false;
    ++ticks;
    return true;
  }

 protected:
  void Start() override {
    StartRoutine(Loop());
    InvokeRepeating("Tick", 0.0, 1.0 / 60);
  }

 private:
  gs::Routine Loop() {
    while (true) {
      co_await gs::NextFrame{};
      ++ticks;
    }
  }
};

// COUNT components, one in fifty with an Update and one in a hundred with a routine and a
// repeating call.
void BM_FrameWithFewHooks(benchmark::State& state) {
  gs::Engine engine;
  const int count = static_cast<int>(state.range(0));
  gs::SceneManager::Register("bench-few-hooks", [count] {
    for (int i = 0; i < count; ++i) {
      gs::Object& o = gs::Engine::Current().CreateObject('o' + std::to_string(i));
      if (i % 50 == 0)
        o.AddComponent<Spinner>();
      else
        o.AddComponent<Still>();
      if (i % 100 == 1) o.AddComponent<Ticker>();
    }
  });
  engine.scenes().LoadScene("bench-few-hooks");
  engine.Frame({}, 1.0 / 60);
  for (auto _ : state) engine.Frame({}, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithFewHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
