// Run trace implementation: a line-buffered JSON-lines file plus an optional listener.
#include "platform/core/trace.h"

#include <cmath>
#include <fstream>
#include <memory>

namespace gs {
namespace {
std::unique_ptr<std::ofstream> gFile;
Trace::Listener gListener;
Trace::TimeSource gTime;
bool gEmitting = false;
}  // namespace

void Trace::Emit(std::string_view event, const Fields& fields) {
  if ((!gFile && !gListener) || gEmitting) return;
  gEmitting = true;
  nlohmann::ordered_json line;
  double t = 0;
  long long frame = 0;
  if (gTime) std::tie(t, frame) = gTime();
  line["t"] = std::round(t * 10000.0) / 10000.0;
  line["frame"] = frame;
  line["event"] = std::string(event);
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  if (gFile) {
    *gFile << line.dump() << '\n';
    gFile->flush();
  }
  if (gListener) gListener(line);
  gEmitting = false;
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
