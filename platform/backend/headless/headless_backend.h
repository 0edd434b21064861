// The headless backend: no window and no renderer, a simulated clock with a fixed step (1/60 s by
// default), so a run is repeatable frame for frame. Frame n (counting from FIRSTFRAME + 1) runs
// at (n - 1) * step; the input comes from a script or a bot through the loop's feed.
#pragma once

#include "platform/backend/backend.h"

namespace gs {

class HeadlessBackend : public Backend {
 public:
  // SIZE is the screen the engine is told it has. FIRSTFRAME: frames the engine ran before.
  explicit HeadlessBackend(glm::ivec2 size, double step = 1.0 / 60.0, long long firstFrame = 0);

  bool Start(std::string* error) override;
  void PollInput(InputState& input, BackendEvents& events) override;
  double Now() override;
  glm::ivec2 DrawableSize() override { return _size; }
  void Present(Engine&) override {}
  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
  void Shutdown() override {}

  double step() const { return _step; }

 private:
  glm::ivec2 _size;
  double _step;
  long long _polls;  // frames begun, counting those the engine ran before this backend
};

}  // namespace gs
