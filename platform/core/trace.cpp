// Run trace implementation: a line-buffered JSON-lines file plus an optional listener.
#include "platform/core/trace.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace gs {
namespace {
std::unique_ptr<std::ofstream> gFile;
Trace::Listener gListener;
Trace::TimeSource gTime;
bool gEmitting = false;

// Holds the re-entry flag for one Emit and lets it go however the Emit ends.
class EmitScope {
 public:
  EmitScope() { gEmitting = true; }
  ~EmitScope() { gEmitting = false; }
  EmitScope(const EmitScope&) = delete;
  EmitScope& operator=(const EmitScope&) = delete;
};

// Makes every string (keys included) well-formed UTF-8, so the line can always be written.
nlohmann::ordered_json WellFormed(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    return IsValidUtf8(s) ? value : nlohmann::ordered_json(ValidUtf8(s));
  }
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : value) out.push_back(WellFormed(item));
    return out;
  }
  if (value.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
      out[ValidUtf8(it.key())] = WellFormed(it.value());
    return out;
  }
  return value;
}
}  // namespace

void Trace::Emit(std::string_view event, const Fields& fields) noexcept {
  if ((!gFile && !gListener) || gEmitting) return;
  EmitScope scope;
  try {
    nlohmann::ordered_json line;
    double t = 0;
    long long frame = 0;
    if (gTime) std::tie(t, frame) = gTime();
    line["t"] = std::round(t * 10000.0) / 10000.0;
    line["frame"] = frame;
    line["event"] = ValidUtf8(event);
    if (fields.is_object())
      for (auto it = fields.begin(); it != fields.end(); ++it)
        line[ValidUtf8(it.key())] = WellFormed(it.value());
    if (gFile) {
      *gFile << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
      gFile->flush();
    }
    if (gListener) gListener(line);
  } catch (const std::exception& e) {
    // The trace is a witness, never a reason for the run to stop. The log line below reaches
    // stderr and test captures; the trace itself is skipped while this Emit holds the flag.
    try {
      Log::Error("the trace lost a '" + ValidUtf8(event) + "' event: " + e.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

bool Trace::Open(const std::string& path, std::string* error) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*file) {
    if (error) *error = "cannot open trace file '" + path + "' for writing";
    return false;
  }
  gFile = std::move(file);
  return true;
}

void Trace::Close() {
  gFile.reset();
}
bool Trace::Active() {
  return gFile || gListener;
}
void Trace::SetListener(Listener listener) {
  gListener = std::move(listener);
}
void Trace::SetTimeSource(TimeSource source) {
  gTime = std::move(source);
}

}  // namespace gs
