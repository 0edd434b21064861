// The glamstream program as scripts and CI run it: each way a run can go wrong ends it with its
// exit code (2 a bad command line, 3 a fault that stops the game) and a last line that names the
// option, the file or the field; bad text in the player's files never stops a traced run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_program.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace apptest {
namespace {

namespace fs = std::filesystem;

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  auto at = t.rfind('\n');
  return at == std::string::npos ? t : t.substr(at + 1);
}

class ExitCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::string(GS_TEST_TMP) + "/app/" + info->name();
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }

  // A copy of the program's resources with Level01's first paint colour misspelt, and a link to
  // the program beside it (the program reads the resources found beside it).
  std::string ProgramWithABrokenLevel() {
    fs::path home = fs::path(_dir) / "broken-install";
    fs::create_directories(home);
    fs::copy(fs::path(GS_APP_BINARY).parent_path() / "resources", home / "resources",
             fs::copy_options::recursive);
    fs::path level = home / "resources" / "levels" / "Level01.json";
    auto json = nlohmann::json::parse(std::ifstream(level));
    json["stages"][0]["paintColors"][0] = "Mauve";
    std::ofstream(level) << json.dump(2);
    fs::create_symlink(GS_APP_BINARY, home / "glamstream");
    return (home / "glamstream").string();
  }

  std::vector<nlohmann::json> TraceLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
      lines.push_back(parsed);
    }
    return lines;
  }

  std::string _dir;
};

TEST_F(ExitCodeTest, EachWayARunGoesWrongHasItsCodeAndALastLineThatNamesIt) {
  const std::string data = _dir + "/data";
  fs::create_directories(_dir + "/a-folder");
  ASSERT_EQ(::mkfifo((_dir + "/a-pipe").c_str(), 0600), 0);
  std::ofstream(_dir + "/a-file") << "not a folder";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string lastLine;  // a fragment of the last line of output
  };
  const std::vector<Case> cases = {
      {"a short run", {"--seconds", "1"}, 0, ""},
      {"--seconds nan", {"--seconds", "nan"}, 2, "got 'nan'"},
      {"--seconds inf", {"--seconds", "inf"}, 2, "got 'inf'"},
      {"--seconds 0", {"--seconds", "0"}, 2, "got '0'"},
      {"--data-dir ''", {"--data-dir", ""}, 2, "option --data-dir needs a folder, got ''"},
      {"a script that is a folder",
       {"--script", _dir + "/a-folder"},
       2,
       "option --script needs a script file, but '" + _dir + "/a-folder' is a folder"},
      {"a script that is a named pipe", {"--script", _dir + "/a-pipe"}, 2, "is a named pipe"},
      {"a data folder that is a file",
       {"--data-dir", _dir + "/a-file"},
       3,
       "stopped by a fault: the data folder '" + _dir + "/a-file' cannot hold the player's files"},
      {"a data folder that cannot be made",
       {"--data-dir", _dir + "/a-file/data"},
       3,
       "cannot create folder '" + _dir + "/a-file/data'"},
      {"a screenshot that cannot be written",
       {"--screenshot", "0.5", _dir + "/no-such-folder/shot.png"},
       3,
       "stopped by a fault: cannot write " + _dir + "/no-such-folder/shot.png"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());  // a later --data-dir wins
    Outcome run = RunProgram(GS_APP_BINARY, args);
    EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.output;
    if (!c.lastLine.empty()) {
      EXPECT_NE(LastLine(run.output).find(c.lastLine), std::string::npos)
          << c.what << ": " << LastLine(run.output);
    }
  }
}

TEST_F(ExitCodeTest, ABrokenLevelEndsAHeadlessRunAtOnceWithTheFileAndTheField) {
  std::string trace = _dir + "/trace.jsonl";
  Outcome run =
      RunProgram(ProgramWithABrokenLevel(), {"--headless", "--autoplay", "--seconds", "600",
                                             "--data-dir", _dir + "/data", "--trace", trace});
  EXPECT_EQ(run.code, 3) << run.output;
  EXPECT_NE(LastLine(run.output).find("levels/Level01.json: stages[0].paintColors[0] 'Mauve'"),
            std::string::npos)
      << LastLine(run.output);
  auto lines = TraceLines(trace);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.back()["t"].get<double>(), 5.0)
      << "the run ends with the level load, not at 600 s";
  EXPECT_FALSE(fs::exists(_dir + "/data/Player.json")) << "nothing was played, nothing is stored";
}

TEST_F(ExitCodeTest, SettingsThatAreNotUtf8NeitherStopATracedRunNorItsTrace) {
  std::string data = _dir + "/data", trace = _dir + "/trace.jsonl";
  fs::create_directories(data);
  std::ofstream(data + "/settings.json") << "{\"Gold\": 5, \"x\xFF\": 1}";
  Outcome run = RunProgram(GS_APP_BINARY,
                           {"--headless", "--seconds", "3", "--data-dir", data, "--trace", trace});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::exists(data + "/settings.json.corrupt")) << "the unreadable file is set aside";
  auto lines = TraceLines(trace);
  bool logged = false, hudAfter = false;
  for (const auto& line : lines) {
    if (line["event"] == "log" &&
        line["message"].get<std::string>().find("settings.json") != std::string::npos)
      logged = true;
    else if (logged && line["event"] == "ui")
      hudAfter = true;
  }
  EXPECT_TRUE(logged) << "the problem is in the trace";
  EXPECT_TRUE(hudAfter) << "the trace goes on after it and the HUD came up";
}

TEST_F(ExitCodeTest, AWindowShowsTheFaultUntilTheRunEndsWithTheFaultsCode) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
  // A data folder that is a file: the fault is there before the first frame.
  std::string shot = _dir + "/fault.png", file = _dir + "/a-file";
  std::ofstream(file) << "not a folder";
  // Under the sanitizers, the display's own libraries (D-Bus below SDL) keep memory at exit that
  // the leak checker would report as ours; the headless runs above check our code for leaks.
  Outcome run =
      RunProgram(GS_APP_BINARY, {"--seconds", "1", "--data-dir", file, "--screenshot", "0.5", shot},
                 "ASAN_OPTIONS=detect_leaks=0");
  if (run.output.find("no display") != std::string::npos) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.code, 3) << run.output;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the picture of the fault panel was taken";
  auto at = [&](double x, double y) {
    std::size_t row = static_cast<std::size_t>(y * h), column = static_cast<std::size_t>(x * w);
    const unsigned char* p = pixels + (row * static_cast<std::size_t>(w) + column) * 3;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The panel's card is near white; the rest of the window is the dark backdrop.
  auto card = at(0.07, 0.5), backdrop = at(0.5, 0.03);
  stbi_image_free(pixels);
  for (int c : card) EXPECT_GT(c, 220) << "card";
  for (int c : backdrop) EXPECT_LT(c, 60) << "backdrop";
}

}  // namespace
}  // namespace apptest
