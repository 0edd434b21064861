// Parsing JSON from outside the program with a bound on its nesting: a file nested thousands of
// levels deep would otherwise exhaust the stack in the parser or in whatever walks the result.
//
//   nlohmann::json asset;
//   std::string error;
//   if (!gs::ParseJsonLimited(text, asset, error)) ...  // error says where and why
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gs {

// Deep enough for every record and asset the game reads, far below what the stack can take.
inline constexpr int kJsonDepthLimit = 64;

// The deepest nesting of arrays and objects in TEXT (brackets inside strings do not count). Stops
// counting once LIMIT is passed, so it returns at most LIMIT + 1; AT gets the offset where it was.
int JsonNestingDepth(std::string_view text, int limit, std::size_t* at = nullptr);

// Parses TEXT into OUT. False, with the reason in ERROR, for text nested deeper than MAXDEPTH or
// that is not valid JSON; never throws.
template <class Json>
bool ParseJsonLimited(std::string_view text, Json& out, std::string& error,
                      int maxDepth = kJsonDepthLimit) {
  std::size_t at = 0;
  if (JsonNestingDepth(text, maxDepth, &at) > maxDepth) {
    error =
        "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(at);
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace gs
