// The headless game fixture.
#include "tests/scenario/scenario_fixture.h"

#include <filesystem>
#include <fstream>

#include "content/content.h"
#include "framework/startup.h"
#include "platform/core/scene_manager.h"
#include "platform/core/startup.h"
#include "platform/core/trace.h"
#include "platform/services/app_settings.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "tests/common/fresh_data_folder.h"

namespace scenario {
namespace {
constexpr double kStep = 1.0 / 60.0;

}  // namespace

// The resets clear state that outlives a single test, so they come before the engine is built.
void GameTest::SetUp() {
  _dataDir = gs::testing::UseFreshDataFolder("scenario");
  gs::Application::SetDeveloperMode(false);
  gs::Startup::Reset();
  quorvel::ResetFrameworkState();
  _trace.clear();
  // The callback captures this fixture, so TearDown must remove it before the object dies.
  gs::Trace::SetListener([this](const nlohmann::ordered_json& line) { _trace.push_back(line); });
  _log.emplace();
  _engine.emplace(gs::EngineConfig{.seed = 7, .screenWidth = 540, .screenHeight = 960});
}

// The engine goes first, while the listener and the log still exist to receive anything it reports
// on its way out.
void GameTest::TearDown() {
  _engine.reset();
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  gs::Trace::SetListener(nullptr);
  _log.reset();
}

// A failed ASSERT_TRUE leaves only this function: phase 3 is skipped, but the calling test carries
// on.
void GameTest::StartGame() {
  content::RegisterContent();
  quorvel::RegisterFrameworkStartup();
  gs::Startup::Run(gs::StartupPhase::BeforeAnything);
  gs::Startup::Run(gs::StartupPhase::AfterCodeLoaded);
  ASSERT_TRUE(_engine->scenes().LoadScene(content::FirstSceneName()));
  gs::Startup::Run(gs::StartupPhase::AfterFirstScene);
}

// The log is not renewed, so its counts span both runs; clearing the trace after the engine is
// gone also drops its closing lines.
void GameTest::Restart() {
  _engine.reset();
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  gs::StoredSettings::Reload();
  _trace.clear();
  _engine.emplace(gs::EngineConfig{.seed = 7, .screenWidth = 540, .screenHeight = 960});
  StartGame();
}

void GameTest::RunUntil(double until, const Feed& feed) {
  // The first frame has a zero step, so UNTIL = 1.0 gives 61 frames: one at 0, then 60 steps. The
  // 1e-9 keeps rounding in the summed time from losing the last one.
  while (_engine->frameCount() == 0 || _engine->time() + kStep <= until + 1e-9) {
    double now = _engine->frameCount() == 0 ? 0.0 : _engine->time() + kStep;
    gs::InputState input;
    if (feed && !feed(input, now)) return;
    _engine->Frame(input, _engine->frameCount() == 0 ? 0.0 : kStep);
  }
}

// LIMIT counts from the current time, whereas RunUntil takes an absolute one. With a LIMIT of 0 no
// frame runs and PRED is never asked.
bool GameTest::RunUntilTrue(const std::function<bool()>& pred, double limit, const Feed& feed) {
  double end = _engine->time() + limit;
  while (_engine->time() < end) {
    double now = _engine->frameCount() == 0 ? 0.0 : _engine->time() + kStep;
    gs::InputState input;
    // A feed that stops ends the wait without another frame, so PRED decides on the state as it
    // stands.
    if (feed && !feed(input, now)) return pred();
    _engine->Frame(input, _engine->frameCount() == 0 ? 0.0 : kStep);
    if (pred()) return true;
  }
  return false;
}

std::vector<nlohmann::ordered_json> GameTest::Events(const std::string& event) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : _trace)
    if (line.value("event", "") == event) out.push_back(line);
  return out;
}

nlohmann::json GameTest::PlayerFile() const {
  std::ifstream in(_dataDir + "/Player.json");
  if (!in) return nullptr;
  // With exceptions off, malformed JSON gives a discarded value, which is distinct from the null
  // for an unopened file.
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace scenario
