// Publisher SDK transport: a JSON-lines file in the data folder, mirrored to the run trace.
#include "platform/services/publisher_sdk.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"

namespace gs {
namespace {
// Turns each analytics call into one line appended to the log file and one trace event, both made
// by Send. The public methods choose the event name and the number to go with it. Only Setup looks
// at the flag, so progression events are sent whether or not it ran.
bool gSetUp = false;

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::MissionStarted:
      return "mission_started";
    case ProgressionStatus::MissionComplete:
      return "mission_complete";
    case ProgressionStatus::MissionFailed:
      return "mission_failed";
    case ProgressionStatus::LevelUp:
      return "level_up";
  }
  return "unknown";
}

void Send(const char* name, std::optional<int> value, const AnalyticsParameters& parameters) {
  nlohmann::json jsonValue = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  nlohmann::ordered_json line;
  // Rounds to four decimals: 12.345678 becomes 123456.78, then 123457, then 12.3457.
  line["time"] = std::round(Time::Now() * 10000.0) / 10000.0;
  line["event"] = name;
  line["value"] = jsonValue;
  // The parameters key is left out when there are none, so a reader of the log must not expect it
  // on each line.
  if (!parameters.empty()) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    for (const auto& [key, v] : parameters) extra[key] = v;
    line["parameters"] = extra;
  }
  std::string error;
  // A failed append is logged and goes no further: the trace event below is still emitted and the
  // caller is not told.
  if (!Files::AppendLine(PublisherSdk::LogPath(), line.dump(), &error))
    Log::Error("publisher SDK: " + error);
  Trace::Emit("analytics", {{"name", name}, {"value", jsonValue}});
}
}  // namespace

void PublisherSdk::Setup() {
  if (gSetUp) return;
  // Raised before sending, so a set-up line that could not be written is not sent again by a later
  // call.
  gSetUp = true;
  Send("setup", std::nullopt, {});
}

bool PublisherSdk::IsSetUp() {
  return gSetUp;
}

void PublisherSdk::GameProgression(ProgressionStatus status, std::optional<int> value,
                                   const AnalyticsParameters& parameters) {
  Send(StatusName(status), value, parameters);
}

void PublisherSdk::Analytics::MissionStarted(int mission, const AnalyticsParameters& parameters) {
  Send(StatusName(ProgressionStatus::MissionStarted), mission, parameters);
}

void PublisherSdk::Analytics::MissionFailed(const AnalyticsParameters& parameters) {
  // No mission number is passed in, so the value is written as null.
  Send(StatusName(ProgressionStatus::MissionFailed), std::nullopt, parameters);
}

void PublisherSdk::Analytics::LevelUp(int level, const AnalyticsParameters& parameters) {
  Send(StatusName(ProgressionStatus::LevelUp), level, parameters);
}

std::string PublisherSdk::LogPath() {
  return Files::Join(Paths::DataFolder(), "analytics.jsonl");
}

void PublisherSdk::Reset() {
  gSetUp = false;
}

}  // namespace gs
