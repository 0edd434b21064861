// Platform log implementation: stderr, trace and test captures.
#include "platform/core/log.h"

#include <cstdlib>
#include <iostream>

#include "platform/core/trace.h"
#include "platform/core/utf8.h"

namespace gs {
namespace {
LogCapture* gCapture = nullptr;
LogLevel gStderrLevel = LogLevel::Info;
bool gMuted = false;
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  static const bool quiet = [] {
    const char* q = std::getenv("GS_QUIET");
    return q && *q && *q != '0';
  }();
  // Messages quote outside text (file contents, names, the OS's words): a stray byte is shown as
  // U+FFFD rather than passed on to writers that need well-formed UTF-8.
  const std::string text = ValidUtf8(message);
  if (!gMuted && !quiet && level >= gStderrLevel)
    std::cerr << "[" << LogLevelName(level) << "] " << text << "\n";
  Trace::Emit("log", {{"level", LogLevelName(level)}, {"message", text}});
  for (LogCapture* c = gCapture; c; c = c->_previous) c->_lines.push_back({level, text});
}

void Log::SetStderrLevel(LogLevel level) {
  gStderrLevel = level;
}
void Log::MuteStderr(bool muted) {
  gMuted = muted;
}

LogCapture::LogCapture() : _previous(gCapture) {
  gCapture = this;
}
LogCapture::~LogCapture() {
  gCapture = _previous;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : _lines)
    if (l.level == level) out.push_back(l.message);
  return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : _lines)
    if (l.level == level && l.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : _lines) n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace gs
