// Engine overhead: one frame of a scene whose objects each carry an every-frame hook.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
