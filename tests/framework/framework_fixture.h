// Shared set-up for the framework tests: a fresh data folder per test, the framework's static
// state forgotten before and after, a trace listener that keeps every event, a log capture, and
// an engine driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fwtest {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of 1/60 s with no input (or a pointer press at the centre of the screen).
  void Frame(bool press = false);
  void Frames(int count);
  // Runs frames until PRED holds (true) or LIMIT frames have passed (false).
  bool RunUntil(const std::function<bool()>& pred, int limit = 600);

  std::string PlayerPath() const;
  std::string DataPath(const std::string& name) const;
  static std::optional<std::string> ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& text);

  // Trace events called NAME, in order (the "t" and "frame" members taken out).
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const;
  // Lines of analytics.jsonl, parsed.
  std::vector<nlohmann::json> AnalyticsLines() const;
  // "name value" for each analytics trace event ("mission_complete -" without a value).
  std::vector<std::string> AnalyticsTrace() const;
  int Saves() const { return static_cast<int>(Events("save").size()); }

  std::string _dataDir;
  std::optional<gs::Engine> _engine;
  std::vector<nlohmann::ordered_json> _trace;
  std::optional<gs::LogCapture> _log;
};

}  // namespace fwtest
