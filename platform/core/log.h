// The platform log: info, warning and error lines. Every line goes to stderr (unless muted), to
// the trace as a "log" event, and to any capture a test has installed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Lines at or above this level reach stderr (default: Info). With GS_QUIET=1 in the
  // environment (the test runs set it) nothing reaches stderr; captures and the trace still see
  // all.
  static void SetStderrLevel(LogLevel level);
  static void MuteStderr(bool muted);
};

// Collects every log line written while it lives (tests use it to check warnings and errors).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> _lines;
  LogCapture* _previous = nullptr;
};

}  // namespace gs
