// Parsing JSON that comes from outside the program (the player record, the stored settings, data
// assets): nesting is limited, so a file nested thousands of levels deep is refused before any
// recursive walk (copy, dump, comparison, record reading) could exhaust the stack; and the error
// text is always valid UTF-8, so it can go to the log and the trace whatever bytes the file held.
//
//   auto json = gs::ParseJsonInput(text);                       // nlohmann::ordered_json
//   auto flat = gs::ParseJsonInput<nlohmann::json>(text, 16);   // another tree type or limit
//
// Throws gs::JsonInputError ("nested deeper than 64 levels at byte 1043", "parse error at line 3,
// column 7: ...") for text that is not one well-formed JSON value within the limit. Invalid UTF-8
// anywhere is a parse error. A byte-order mark at the start is allowed.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gs {

class JsonInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deep enough for every record and asset the game reads (the deepest is about six levels).
inline constexpr int kJsonInputMaxDepth = 64;

// Throws JsonInputError when TEXT is not one JSON value nested at most MAX_DEPTH arrays and
// objects deep. Walks the text once without building anything and without recursion.
void CheckJsonInput(std::string_view text, int maxDepth = kJsonInputMaxDepth);

// TEXT with every byte that is not part of well-formed UTF-8 written as "\xNN".
std::string Utf8Printable(std::string_view text);

template <class Json = nlohmann::ordered_json>
Json ParseJsonInput(std::string_view text, int maxDepth = kJsonInputMaxDepth) {
  CheckJsonInput(text, maxDepth);
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw JsonInputError(Utf8Printable(e.what()));
  }
}

// The same as a test: false, with the reason in ERROR, instead of a throw.
template <class Json>
bool ParseJsonLimited(std::string_view text, Json& out, std::string& error,
                      int maxDepth = kJsonInputMaxDepth) {
  try {
    out = ParseJsonInput<Json>(text, maxDepth);
    return true;
  } catch (const JsonInputError& e) {
    error = e.what();
    return false;
  }
}

}  // namespace gs
