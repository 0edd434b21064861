// What is wrong with a piece of design-time content: the file, the field (a JSON path such as
// "stages[1].paintLine"), the value written there and what is wrong with it. The content checks
// return lists of these; a loader that refuses content throws them as one ContentError.
//
//   levels/Level03.json: stages[1].paintLine is a body paint line on a PaintFace stage
//   (value: "BodyLine_Hearts")
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/resources.h"

namespace quorvel {

struct ContentProblem {
  std::string file;   // as the resource folder names it ("levels/Level03.json")
  std::string field;  // JSON path of the field; "" for the file as a whole
  std::string value;  // the value as JSON text, shortened; "" when the field is missing
  std::string what;   // what is wrong ("is missing", "names no registered template")

  // "FILE: FIELD WHAT (value: VALUE)".
  std::string Message() const;
};

// A value as JSON text for messages, cut to about sixty characters.
std::string ShownValue(const nlohmann::json& value);
std::string ShownValue(const nlohmann::ordered_json& value);

// Content refused at load. what() is the first problem's message, with the number of the others.
class ContentError : public gs::ResourceError {
 public:
  explicit ContentError(std::vector<ContentProblem> problems);
  const std::vector<ContentProblem>& problems() const { return _problems; }

 private:
  std::vector<ContentProblem> _problems;
};

// Throws a ContentError when PROBLEMS is not empty.
void ThrowIfAny(std::vector<ContentProblem> problems);

}  // namespace quorvel
