// The run trace: one JSON object a line, each with "t" (game seconds), "frame" and "event", then
// the event's own fields. Tests, bots and reviewers read it, so event and field names stay stable.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gs {

class Trace {
 public:
  using Fields = nlohmann::ordered_json;

  // Writes one event if a trace is open or a listener is installed; cheap otherwise. Text that is
  // not well-formed UTF-8 is written with U+FFFD in place of the bad bytes. Emit never throws: a
  // listener that throws loses that one event (an error in the log says so) and the next event
  // is written as usual.
  static void Emit(std::string_view event, const Fields& fields = Fields::object()) noexcept;

  // Opens FILE for writing (truncating it). Returns false, with a message, when it cannot.
  static bool Open(const std::string& path, std::string* error = nullptr);
  static void Close();
  static bool Active();

  // Tests listen to events without a file. Pass nullptr to stop listening.
  using Listener = std::function<void(const nlohmann::ordered_json& line)>;
  static void SetListener(Listener listener);

  // Where "t" and "frame" come from (the engine installs itself).
  using TimeSource = std::function<std::pair<double, long long>()>;
  static void SetTimeSource(TimeSource source);
};

}  // namespace gs
