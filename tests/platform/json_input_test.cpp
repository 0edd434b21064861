// Outside JSON: the nesting limit refuses deep text before a tree is built (so no recursive walk
// can exhaust the stack), well-formed text within the limit parses as usual, and every error
// message is valid UTF-8 whatever bytes the text held.
#include "platform/services/json_input.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

// Repeats the opening text DEPTH times, then the inner text, then the closing text as often:
// Nested(2, "[", "1", "]") gives "[[1]]". An empty closing text leaves every level open.
std::string Nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// An array of COUNT small arrays: many values, two levels deep.
std::string Wide(int count) {
  std::string text = "[";
  // The comma goes before each element but the first, so Wide(3) gives "[[1],[1],[1]]".
  for (int i = 0; i < count; ++i) text += i == 0 ? "[1]" : ",[1]";
  return text + "]";
}

// Utf8Printable leaves well-formed text as it is and rewrites ill-formed bytes, so unchanged text
// is valid. This rests on the Utf8Printable cases further down.
bool IsValidUtf8(const std::string& text) {
  return Utf8Printable(text) == text;
}

struct InputCase {
  const char* name;
  std::string text;
  // Part of the expected error message, not the whole, so the parser's own wording around it may
  // vary.
  const char* problem;  // nullptr: parses
};

class JsonInputCases : public ::testing::TestWithParam<InputCase> {};

TEST_P(JsonInputCases, ParseOrRefuseWithAPrintableReason) {
  const InputCase& c = GetParam();
  if (!c.problem) {
    EXPECT_NO_THROW(ParseJsonInput(c.text));
    return;
  }
  try {
    ParseJsonInput(c.text);
    // Reached only if the parse did not throw. FAIL records the failure and returns from the test;
    // it does not throw into the catch below.
    FAIL() << "accepted";
  } catch (const JsonInputError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_TRUE(IsValidUtf8(message)) << message;
  }
}

// The first three cases pin the limit from both sides: 64 levels parse, 65 do not. The unclosed
// text must be refused for its depth and not for its missing brackets, so the limit has to act
// before the end is reached. Wide text has far more brackets than 64 but stays shallow. The NUL
// case passes its length of 7, because a string built from the bare literal would stop at the zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonInputCases,
    ::testing::Values(
        InputCase{"ArraysAtTheLimit", Nested(kJsonInputMaxDepth, "[", "1", "]"), nullptr},
        InputCase{"ObjectsAtTheLimit", Nested(kJsonInputMaxDepth, "{\"a\":", "1", "}"), nullptr},
        InputCase{"OneArrayPastTheLimit", Nested(kJsonInputMaxDepth + 1, "[", "", "]"),
                  "nested deeper than 64 levels"},
        InputCase{"AnUnknownMember80000Deep",
                  "{\"gameData\":{\"level\":3},\"x\":" + Nested(80000, "{\"a\":", "1", "}") + "}",
                  "nested deeper than 64 levels"},
        InputCase{"DeepButNeverClosed", Nested(200000, "[", "", ""), "nested deeper"},
        InputCase{"WideButShallow", Wide(50000), nullptr},
        InputCase{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}", nullptr},
        InputCase{"InvalidUtf8InAString", "{\"Gold\": 5, \"\xff\xfe\": 1}", "ill-formed UTF-8"},
        InputCase{"InvalidUtf8OutsideStrings", "{\"Gold\": \xC3\x28}", "parse error"},
        InputCase{"Empty", "", "parse error"}, InputCase{"TrailingText", "{} {}", "parse error"},
        InputCase{"Truncated", "{\"gameData\": {\"level\": 3,", "parse error"},
        InputCase{"NulByte", std::string("{\"a\":\0}", 7), "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonInput, AnotherLimitAndAnotherTreeType) {
  // The limit is inclusive: with 3, three nested arrays parse and four are refused.
  EXPECT_NO_THROW(ParseJsonInput<nlohmann::json>("[[[1]]]", 3));
  EXPECT_THROW(ParseJsonInput<nlohmann::json>("[[[[1]]]]", 3), JsonInputError);
  // nlohmann::json sorts its keys, so "a" comes first although "b" was written first; the default
  // tree type keeps the written order.
  EXPECT_EQ(ParseJsonInput<nlohmann::json>("{\"b\":1,\"a\":2}").begin().key(), "a");
  EXPECT_EQ(ParseJsonInput("{\"b\":1,\"a\":2}").begin().key(), "b") << "member order is kept";
}

struct PrintableCase {
  const char* name;
  std::string bytes;
  std::string printed;
};

class Utf8PrintableCases : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Utf8PrintableCases, KeepsWellFormedUtf8AndSpellsOutTheRest) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(Utf8Printable(c.bytes), c.printed);
}

// Each byte that is not part of a well-formed sequence becomes a backslash, an x and two lowercase
// hex digits, while the good text around it stays. The "LoneBytes" literal is split in two because
// the b after \xff would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8PrintableCases,
    ::testing::Values(PrintableCase{"Ascii", "level 7", "level 7"},
                      PrintableCase{"MultiByte", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\x84",
                                    "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\x84"},
                      PrintableCase{"LoneBytes",
                                    "a\xff"
                                    "b\xfe",
                                    "a\\xffb\\xfe"},
                      PrintableCase{"LoneContinuation", "\x80x", "\\x80x"},
                      PrintableCase{"Overlong", "\xC0\xAF", "\\xc0\\xaf"},
                      PrintableCase{"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
                      PrintableCase{"PastUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      PrintableCase{"CutShort", "ok\xE2\x82", "ok\\xe2\\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
