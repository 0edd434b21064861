// The nesting check for outside JSON (a walk over the text without building a tree) and the
// printable form of bytes that may not be UTF-8.
#include "platform/services/json_input.h"

#include <cstdint>
#include <optional>

#include "platform/core/utf8.h"

namespace gs {
namespace {

// Counts open arrays and objects and stops the walk at the first one past the limit.
class DepthCheck {
 public:
  explicit DepthCheck(int maxDepth) : _maxDepth(maxDepth) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const nlohmann::json::string_t&) {
    return true;
  }
  bool string(nlohmann::json::string_t&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool key(nlohmann::json::string_t&) { return true; }
  bool start_object(std::size_t) { return Open(); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
    _problem = Utf8Printable(e.what());
    return false;
  }

  const std::optional<std::string>& Problem() const { return _problem; }

 private:
  bool Open() {
    if (++_depth <= _maxDepth) return true;
    _problem = "nested deeper than " + std::to_string(_maxDepth) + " levels";
    return false;
  }
  bool Close() {
    --_depth;
    return true;
  }

  int _maxDepth;
  int _depth = 0;
  std::optional<std::string> _problem;
};

}  // namespace

void CheckJsonInput(std::string_view text, int maxDepth) {
  DepthCheck check(maxDepth);
  if (nlohmann::json::sax_parse(text, &check)) return;
  throw JsonInputError(check.Problem().value_or("not valid JSON"));
}

std::string Utf8Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = Utf8SequenceLength(text);
    if (length == 0) {
      const auto b = static_cast<std::uint8_t>(text[0]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      length = 1;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace gs
