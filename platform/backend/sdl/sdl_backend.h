// The desktop backend: an SDL2 window with a GL 3.3 core context, its events as the engine's
// input, the real monotonic clock, and frame pacing (vsync where the display offers it, a short
// sleep up to the frame's due time otherwise). The 3D pass is drawn with 4x multisampling on a GPU
// and without on a software rasteriser; GS_MSAA=N overrides.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace gs {

struct SdlWindowOptions {
  std::string title;
  int width = 0;  // window size in screen points
  int height = 0;
};

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlWindowOptions options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Fails with "no display: ..." when there is nothing to open a visible window on.
  bool Start(std::string* error) override;
  void PollInput(InputState& input, BackendEvents& events) override;
  double Now() override;
  glm::ivec2 DrawableSize() override;
  void Present(Engine& shown) override;
  // Draws the last presented frame again and reads it back (the swapped buffer is gone).
  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
  // Sleeps up to DUE; while the window is hidden, waits for an event instead, up to DUE.
  void WaitForNextFrame(double due) override;
  void Shutdown() override;

 private:
  struct Session;
  void RefreshSizes();

  SdlWindowOptions _options;
  std::unique_ptr<Session> _session;
  Engine* _presented = nullptr;
  bool _hidden = false;
};

}  // namespace gs
