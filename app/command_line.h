// The app's command line: what to run and how. Parse errors name the option, what it needs and
// the value given: --seconds is a finite number above 0, --data-dir a non-empty folder name and
// --script an existing regular file (a folder or a named pipe is refused before it is opened).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/identity.h"

namespace gs {

struct CommandLine {
  bool headless = false;
  double seconds = 0;  // 0: no limit (windowed) / 10 s (headless)
  std::string dataDir;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  bool dev = false;
  std::string scriptFile;
  bool autoplay = false;
  std::string traceFile;
  std::vector<std::pair<double, std::string>> screenshots;
  std::string scene;  // first scene instead of the usual one
  int width = app::kDefaultWidth;
  int height = app::kDefaultHeight;
  bool help = false;
  bool checkContent = false;  // check every data asset and scene, report, exit
};

struct CommandLineResult {
  CommandLine options;
  std::string error;
  bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

}  // namespace gs
