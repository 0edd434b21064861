// Outside text with bytes that are not UTF-8 on its way into the log and the trace: it is repaired
// (U+FFFD for each ill-formed part), the trace file stays one JSON object a line, and a failing
// trace writer never stops the run nor stays stuck.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/core/utf8.h"
#include "tests/common/fresh_data_folder.h"

namespace gs {
namespace {

// Feeds ill-formed bytes through the UTF-8 repair on its own, then through Log and Trace together,
// and reads back what reached the trace file and the log capture. The fixture opens a trace in a
// fresh folder for each test and closes it afterwards. Lines reads the file while the trace is
// still open, so an event has to be readable there once Emit returns. Expected texts are built
// from R.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(WellFormedUtf8Test, IllFormedPartsBecomeOneReplacementEach) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // A cut-off sequence that was valid so far gives one replacement: E2 82 becomes a single R.
  // Where the second byte already rules the sequence out, each byte is replaced alone: after E0
  // the byte 80 is not allowed, so E0 80 AF becomes three. The NUL case passes its length, as the
  // string would otherwise end at the NUL.
  const std::vector<Case> cases = {
      {"plain ASCII", "Player.json", "Player.json"},
      {"two, three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\x84",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\x84"},
      {"a stray FF", "x\xFFy", "x" + R + "y"},
      {"a lone continuation byte", "\x80", R},
      {"a lead byte cut off at the end", "ab\xE2\x82", "ab" + R},
      {"a lead byte followed by ASCII", "\xC3(", R + "("},
      {"an overlong slash", "\xC0\xAF", R + R},
      {"an overlong three-byte form", "\xE0\x80\xAF", R + R + R},
      {"a surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"F5 and up never start a sequence", "\xF5\x80", R + R},
      {"the largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"an embedded NUL is well-formed", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidUtf8(c.in), c.out) << c.what;
    // Text is valid exactly when the repair leaves it unchanged.
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.what;
    EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in))) << c.what;
  }
}

class TraceSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = gs::testing::FreshTestFolder("platform");
    _path = _dir + "/trace.jsonl";
    std::string error;
    ASSERT_TRUE(Trace::Open(_path, &error)) << error;
  }
  void TearDown() override {
    // The listener may hold references to a finished test's locals, so it must not outlive that
    // test.
    Trace::SetListener(nullptr);
    Trace::Close();
  }
  // Every line of the trace file, parsed (a line that is not JSON fails the test).
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(_path);
    std::string line;
    while (std::getline(in, line)) {
      // With exceptions off, a bad line comes back as a discarded value, so the test reports it
      // and reads on.
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << line;
      out.push_back(parsed);
    }
    return out;
  }
  std::string _dir, _path;
};

TEST_F(TraceSafetyTest, ALogLineWithBadBytesIsRepairedInTheTraceTheCaptureAndLaterLinesFollow) {
  Log::MuteStderr(true);
  LogCapture capture;
  EXPECT_NO_THROW(Log::Error("stored settings 'settings.json': key 'x\xFF' is not an integer"));
  Trace::Emit("ui", {{"widget", "order\xC0Text"}, {"text", {"ok", "bad\x80"}}, {"k\xFE", 1}});
  Log::Info("after");
  Log::MuteStderr(false);

  auto lines = Lines();
  // Both log calls and the direct Emit reach the file, while the capture below holds only the two
  // log lines.
  ASSERT_EQ(lines.size(), 3u) << "every event after the bad one is still written";
  EXPECT_EQ(lines[0]["message"],
            "stored settings 'settings.json': key 'x" + R + "' is not an integer");
  EXPECT_EQ(lines[1]["widget"], "order" + R + "Text");
  EXPECT_EQ(lines[1]["text"][1], "bad" + R);
  // Member names are repaired as well as values, nested ones included.
  EXPECT_EQ(lines[1]["k" + R], 1);
  EXPECT_EQ(lines[2]["message"], "after");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].message,
            "stored settings 'settings.json': key 'x" + R + "' is not an integer");
}

TEST_F(TraceSafetyTest, AThrowingListenerLosesOneEventAndTheNextIsWritten) {
  int heard = 0;
  Trace::SetListener([&](const nlohmann::ordered_json& line) {
    ++heard;
    if (line["event"] == "boom") throw std::runtime_error("listener broke");
  });
  LogCapture capture;
  Log::MuteStderr(true);
  EXPECT_NO_THROW(Trace::Emit("boom"));
  Trace::Emit("next");
  Log::MuteStderr(false);
  // A flag left set would keep this at 1; the error logged about the failure does not reach the
  // listener, or it would be 3.
  EXPECT_EQ(heard, 2) << "the re-entry flag was let go after the failed event";
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'boom' event: listener broke"));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "next");
}

}  // namespace
}  // namespace gs
