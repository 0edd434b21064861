// Parsing scripted input files.
#include "platform/backend/headless/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include "platform/services/files.h"

namespace gs {
namespace {

// A finite number written in full ("nan", "inf" and values too large for a double are refused).
bool ParseNumber(const std::string& word, double& out) {
  // strtod turns an empty string into 0 with nothing left over, which the test below would accept.
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  // The whole word must be consumed: "1.5" passes, "1.5s" stops at the s and is refused.
  return end && *end == '\0' && std::isfinite(out);
}

// Letters give their upper-case character code, so "a" and "A" are both 65, and digits give their
// own code. 0 means the word names no key, which the caller reports as an error.
int KeyCode(const std::string& word) {
  if (word.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if (std::isalnum(static_cast<unsigned char>(c))) return c;
  }
  if (word == "Escape") return 27;
  if (word == "Space") return 32;
  return 0;
}

}  // namespace

// Reads line by line and stops at the first bad one. The result then holds just the error, since
// fail() drops the commands already read, so a script with a mistake near its end doesn't play its
// beginning.
ScriptParseResult ParseScript(std::string_view text, std::string_view fileName) {
  ScriptParseResult result;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  double lastTime = 0;
  auto fail = [&](const std::string& what) {
    result.error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
    result.commands.clear();
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // A # counts as a comment only at the start of the first word; after a command it is one more
    // argument and fails the count. Words from >> are never empty, so w[0][0] exists.
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!ParseNumber(w[0], c.time) || c.time < 0) {
      fail("expected a time in seconds (a number >= 0) first, found '" + w[0] + "'");
      return result;
    }
    // Equal times are allowed and keep their file order. The order matters because ScriptPlayer
    // walks the list forward and stops at the first command not yet due, so an earlier time
    // further down would run late.
    if (c.time < lastTime) {
      fail("times must not go backwards (" + w[0] + " after " + std::to_string(lastTime) + ")");
      return result;
    }
    lastTime = c.time;
    if (w.size() < 2) {
      fail(
          "expected a command after the time (tap, down, move, up, key, tap-object, "
          "paint-object or quit)");
      return result;
    }
    const std::string& cmd = w[1];
    auto needArgs = [&](std::size_t n, const char* usage) {
      // The time and the command are words too: "3 tap 10 20" has four words for n = 2.
      if (w.size() != n + 2) {
        fail("expected '" + std::string(usage) + "'");
        return false;
      }
      return true;
    };
    auto xy = [&](const char* usage) {
      if (!needArgs(2, usage)) return false;
      double x, y;
      // Pixels are floats: a number past the float range would turn into infinity.
      constexpr double kMaxPixel = std::numeric_limits<float>::max();
      // The range is checked while the values are still doubles, before the casts below. Only the
      // size is limited, so negative pixels pass.
      if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y) || std::fabs(x) > kMaxPixel ||
          std::fabs(y) > kMaxPixel) {
        fail("expected '" + std::string(usage) + "' with X and Y in pixels");
        return false;
      }
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
      return true;
    };
    if (cmd == "tap") {
      c.op = ScriptOp::Tap;
      if (!xy("TIME tap X Y")) return result;
    } else if (cmd == "down") {
      c.op = ScriptOp::Down;
      if (!xy("TIME down X Y")) return result;
    } else if (cmd == "move") {
      c.op = ScriptOp::Move;
      if (!xy("TIME move X Y")) return result;
    } else if (cmd == "up") {
      c.op = ScriptOp::Up;
      if (!needArgs(0, "TIME up")) return result;
    } else if (cmd == "key") {
      c.op = ScriptOp::Key;
      if (!needArgs(1, "TIME key K")) return result;
      c.key = KeyCode(w[2]);
      if (c.key == 0) {
        fail("expected a key (a letter, a digit, Escape or Space), found '" + w[2] + "'");
        return result;
      }
    } else if (cmd == "tap-object") {
      c.op = ScriptOp::TapObject;
      if (!needArgs(1, "TIME tap-object NAME")) return result;
      // Words are split at white space, so a name cannot contain a space; "2 tap-object Big
      // Button" fails the argument count.
      c.name = w[2];
    } else if (cmd == "paint-object") {
      c.op = ScriptOp::PaintObject;
      if (!needArgs(2, "TIME paint-object NAME SECONDS")) return result;
      c.name = w[2];
      // The player divides the elapsed time by this length to place the pointer, so zero and
      // negative lengths are refused here.
      if (!ParseNumber(w[3], c.seconds) || c.seconds <= 0) {
        fail("expected 'TIME paint-object NAME SECONDS' with SECONDS > 0");
        return result;
      }
    } else if (cmd == "quit") {
      c.op = ScriptOp::Quit;
      if (!needArgs(0, "TIME quit")) return result;
    } else {
      fail("unknown command '" + cmd +
           "' (expected tap, down, move, up, key, tap-object, paint-object or quit)");
      return result;
    }
    // Reached only by a line that passed its checks, as each failing branch has returned.
    result.commands.push_back(std::move(c));
  }
  return result;
}

ScriptParseResult LoadScript(const std::string& path) {
  std::error_code ec;
  // A path that does not exist goes on to ReadText, which supplies the error text. The error_code
  // overloads report a failed lookup without throwing.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    ScriptParseResult r;  // a folder reads as nothing and a named pipe waits for a writer
    r.error = "script '" + path + "' is not a regular file";
    return r;
  }
  std::string error;
  auto text = Files::ReadText(path, &error);
  if (!text) {
    ScriptParseResult r;
    r.error = error;
    return r;
  }
  return ParseScript(*text, path);
}

}  // namespace gs
