// The real game on the headless loop: a fresh data folder per test, the framework's start-up
// phases around the splash scene, the trace and the log collected, and frames driven by a feed
// (a script player, the autoplay bot, or the test itself).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace scenario {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the app as main() does: content registered, phases 1 and 2, the splash, phase 3.
  void StartGame();
  // Ends this run as the app does when it closes and starts the game again on the same data
  // folder, with an empty trace.
  void Restart();
  using Feed = std::function<bool(gs::InputState& input, double now)>;
  // Runs frames of 1/60 s until game time reaches UNTIL or the feed returns false.
  void RunUntil(double until, const Feed& feed);
  // Runs frames until PRED holds (checked after each frame) or LIMIT game seconds have passed;
  // returns whether it held.
  bool RunUntilTrue(const std::function<bool()>& pred, double limit, const Feed& feed);

  // Trace lines of one event, in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& event) const;
  // The player record as saved, or null when there is none.
  nlohmann::json PlayerFile() const;
  std::string DataDir() const { return _dataDir; }
  gs::Engine& engine() { return *_engine; }
  const gs::LogCapture& log() const { return *_log; }

 private:
  std::string _dataDir;
  std::vector<nlohmann::ordered_json> _trace;
  std::optional<gs::LogCapture> _log;
  std::optional<gs::Engine> _engine;
};

}  // namespace scenario
