// The headless backend with a renderer: the same fixed-step simulated clock and no window, with
// frames drawn into an offscreen target (EGL, no display) — but only when the loop reads one back
// for a picture, so frames without a screenshot due cost nothing.
#pragma once

#include <memory>

#include "platform/backend/headless/headless_backend.h"

namespace gs {

class OffscreenTarget;

class OffscreenBackend : public HeadlessBackend {
 public:
  explicit OffscreenBackend(glm::ivec2 size, double step = 1.0 / 60.0);
  ~OffscreenBackend() override;

  bool Start(std::string* error) override;
  void Present(Engine& shown) override { _presented = &shown; }
  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
  void Shutdown() override;

 private:
  std::unique_ptr<OffscreenTarget> _target;
  Engine* _presented = nullptr;  // what the last frame showed; drawn when it is read back
};

}  // namespace gs
