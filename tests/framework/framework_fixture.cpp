// The framework test fixture.
#include "tests/framework/framework_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/startup.h"
#include "platform/core/startup.h"
#include "platform/core/trace.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "tests/common/fresh_data_folder.h"
#include "tests/framework/stub_scenes.h"

namespace fwtest {
// Prepares static state, folders and observers for one test, then lets the test step a real engine
// and read back what it left. SetUp builds the engine last, after the old state is forgotten and
// the trace listener and log capture are in place, so whatever its construction reports is caught
// too. Frame and its variants advance the game, and the remaining helpers turn the collected trace
// and the files in the data folder into values a test can compare.
void FrameworkTest::SetUp() {
  _dataDir = gs::testing::UseFreshDataFolder("framework");
  gs::Startup::Reset();
  gs::Files::SetAtomicWriteFaultHook(nullptr);
  quorvel::ResetFrameworkState();
  ResetStubScenes();
  RegisterStubScenes();
  _trace.clear();
  // The listener holds this fixture's address, so TearDown has to take it off before the fixture
  // is destroyed.
  gs::Trace::SetListener([this](const nlohmann::ordered_json& line) { _trace.push_back(line); });
  _log.emplace();
  _engine.emplace();
}

void FrameworkTest::TearDown() {
  _engine.reset();  // components unsubscribe from the run state before it is forgotten
  quorvel::ResetFrameworkState();
  gs::Startup::Reset();
  gs::Files::SetAtomicWriteFaultHook(nullptr);
  gs::Trace::SetListener(nullptr);
  // A test may have pointed the resource folder at a copy of its own, so the source one is put
  // back.
  gs::Paths::SetResourceFolder(GS_SOURCE_RESOURCES);
  ResetStubScenes();
  _log.reset();
}

void FrameworkTest::Frame(bool press) {
  gs::InputState input;
  if (press) {
    input.pointerPressed = input.pointerHeld = true;
    input.pointer = {270.0f, 480.0f};
  }
  _engine->Frame(input, 1.0 / 60.0);
}

void FrameworkTest::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// Checks before each frame and once more after the last, so a limit of 600 means at most 600
// frames and 601 checks, and a condition that already holds costs no frame.
bool FrameworkTest::RunUntil(const std::function<bool()>& pred, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    Frame();
  }
  return pred();
}

std::string FrameworkTest::PlayerPath() const {
  return _dataDir + "/Player.json";
}
std::string FrameworkTest::DataPath(const std::string& name) const {
  return _dataDir + "/" + name;
}

// A file that cannot be opened gives nullopt and an empty file gives an empty string, which lets
// tests tell "never written" from "written empty".
std::optional<std::string> FrameworkTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void FrameworkTest::WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<nlohmann::ordered_json> FrameworkTest::Events(const std::string& name) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : _trace) {
    if (line.value("event", "") != name) continue;
    // Changes a copy, so _trace keeps the time and frame for later calls.
    auto copy = line;
    copy.erase("t");
    copy.erase("frame");
    out.push_back(copy);
  }
  return out;
}

std::vector<nlohmann::json> FrameworkTest::AnalyticsLines() const {
  std::vector<nlohmann::json> out;
  auto text = ReadFile(DataPath("analytics.jsonl"));
  if (!text) return out;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::vector<std::string> FrameworkTest::AnalyticsTrace() const {
  std::vector<std::string> out;
  for (const auto& e : Events("analytics")) {
    // The value is dumped as JSON: the number 1 gives "level_up 1", while a text value would keep
    // its quotes.
    std::string value = e["value"].is_null() ? "-" : e["value"].dump();
    out.push_back(e["name"].get<std::string>() + " " + value);
  }
  return out;
}

}  // namespace fwtest
