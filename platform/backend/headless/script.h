// Scripted input: one command a line, "TIME COMMAND ARGS" with TIME in game seconds.
//   tap X Y | down X Y | move X Y | up | key K | tap-object NAME | paint-object NAME SECONDS | quit
// X and Y are screen pixels (origin bottom-left). Blank lines and lines starting with # are
// skipped. A bad line is an error naming the file, the line number and what was expected.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class ScriptOp { Tap, Down, Move, Up, Key, TapObject, PaintObject, Quit };

struct ScriptCommand {
  double time = 0;
  ScriptOp op = ScriptOp::Tap;
  float x = 0, y = 0;
  int key = 0;
  std::string name;    // tap-object, paint-object
  double seconds = 0;  // paint-object
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName);
ScriptParseResult LoadScript(const std::string& path);

}  // namespace gs
