// Content problems and their messages.
#include "framework/content_problem.h"

namespace quorvel {
namespace {

// Cut at a character boundary, so a shortened value stays valid UTF-8.
std::string Shortened(std::string text) {
  if (text.size() <= 60) return text;
  // 57 bytes plus the three dots fill the 60-byte limit. When a three-byte character covers bytes
  // 55 to 57, end steps back to 55 and the result is 58 bytes long.
  std::size_t end = 57;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string SummaryOf(const std::vector<ContentProblem>& problems) {
  if (problems.empty()) return "content refused";
  std::string text = problems.front().Message();
  if (problems.size() > 1)
    text += " (and " + std::to_string(problems.size() - 1) + " more problem" +
            (problems.size() > 2 ? "s" : "") + ")";
  return text;
}

}  // namespace

std::string ContentProblem::Message() const {
  std::string text = file + ":";
  if (!field.empty()) text += " " + field;
  text += " " + what;
  if (!value.empty()) text += " (value: " + value + ")";
  return text;
}

std::string ShownValue(const nlohmann::json& value) {
  // The replace handler puts U+FFFD where the value holds invalid UTF-8; the default handler would
  // throw while a message is being built.
  return Shortened(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string ShownValue(const nlohmann::ordered_json& value) {
  return Shortened(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// The base is initialised before the member, so SummaryOf reads the list before it is moved from.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : gs::ResourceError(SummaryOf(problems)), _problems(std::move(problems)) {}

void ThrowIfAny(std::vector<ContentProblem> problems) {
  if (!problems.empty()) throw ContentError(std::move(problems));
}

}  // namespace quorvel
