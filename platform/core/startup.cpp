// Start-up hook registry.
#include "platform/core/startup.h"

#include <exception>
#include <vector>

#include "platform/core/engine.h"

namespace gs {
namespace {
struct Hook {
  StartupPhase phase;
  std::string name;
  std::function<void()> run;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
// Indexed by the phase's value, 1 to 3, so slot 0 stays unused.
bool gRan[4] = {};
}  // namespace

void Startup::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
  Hooks().push_back({phase, std::move(name), std::move(hook)});
}

void Startup::Run(StartupPhase phase) {
  int p = static_cast<int>(phase);
  if (gRan[p]) return;
  // Set before the hooks run, so a hook that calls Run() for its own phase returns at once.
  gRan[p] = true;
  // Iterates over a copy, so a hook may register more hooks; one added for this phase is kept but
  // not run now.
  auto hooks = Hooks();
  for (const auto& h : hooks) {
    if (h.phase != phase) continue;
    try {
      h.run();
    } catch (const std::exception& e) {
      Engine::FailCurrent("start-up hook '" + h.name + "' failed: " + e.what());
    }
  }
}

void Startup::Reset() {
  Hooks().clear();
  for (bool& r : gRan) r = false;
}

bool Startup::HasRun(StartupPhase phase) {
  return gRan[static_cast<int>(phase)];
}

}  // namespace gs
