// The whole game started headless the way the program starts it, for the benchmarks that play it:
// a fresh data folder, the framework's start-up phases around the first scene, and the autoplay
// bot. The game lives as long as the object; build it in a block so it is gone before a report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "content/autoplay/autoplay_bot.h"
#include "content/content.h"
#include "framework/startup.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"

namespace gs::testing {

// Empties FOLDER (under the system's temporary folder) and makes it the data folder, with the
// stored settings and the framework's start-up state as on a first start.
inline std::string FreshDataFolder(const std::string& folder) {
  const std::string dir = (std::filesystem::temp_directory_path() / folder).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Paths::SetDataFolder(dir);
  StoredSettings::Reload();
  Startup::Reset();
  quorvel::ResetFrameworkState();
  return dir;
}

class HeadlessGame {
 public:
  explicit HeadlessGame(const std::string& folder, std::uint64_t seed = 7)
      : dataFolder(FreshDataFolder(folder)), engine(EngineConfig{seed, 540, 960}), bot(Start()) {}

  const std::string dataFolder;
  Engine engine;
  content::AutoplayBot bot;

 private:
  Engine& Start() {
    content::RegisterContent();
    quorvel::RegisterFrameworkStartup();
    Startup::Run(StartupPhase::BeforeAnything);
    Startup::Run(StartupPhase::AfterCodeLoaded);
    engine.scenes().LoadScene(content::FirstSceneName());
    Startup::Run(StartupPhase::AfterFirstScene);
    return engine;
  }
};

}  // namespace gs::testing
