// Start-up hooks in three phases, registered by the code that owns them and run by the app:
//   BeforeAnything   phase 1, before anything else (the player record is loaded here);
//   AfterCodeLoaded  phase 2, after all code is loaded and before the first scene;
//   AfterFirstScene  phase 3, after the first scene has loaded.
// Within a phase, hooks run in registration order; each phase runs at most once per run.
#pragma once

#include <functional>
#include <string>

namespace gs {

enum class StartupPhase { BeforeAnything = 1, AfterCodeLoaded = 2, AfterFirstScene = 3 };

class Startup {
 public:
  static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
  static void Run(StartupPhase phase);
  // Forgets the hooks and which phases ran (tests start from a clean slate).
  static void Reset();
  static bool HasRun(StartupPhase phase);
};

}  // namespace gs
