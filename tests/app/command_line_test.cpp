// The options a run is started with: what each option sets, and each bad value refused with a
// message that names the option and the value, before anything is opened.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/script.h"
#include "platform/services/files.h"
#include "tests/common/fresh_data_folder.h"

namespace gs {
namespace {

// Checks ParseCommandLine and LoadScript on good and bad input. The fixture prepares a folder
// holding a script, a subfolder and a named pipe, so that path options meet different kinds of
// file. The table test feeds the parser one option at a time, a second test calls LoadScript
// directly, and the last one combines options and needs no files.
class CommandLineValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = gs::testing::FreshTestFolder("platform");
    std::filesystem::create_directories(_dir + "/folder");
    Files::WriteText(_dir + "/script.txt", "0.5 tap 10 10\n");
    // A fatal failure in SetUp skips the test body, so the pipe cases never run against a missing
    // path.
    ASSERT_EQ(mkfifo((_dir + "/pipe").c_str(), 0600), 0);
  }
  std::string _dir;
};

TEST_F(CommandLineValuesTest, BadValuesAreRefusedNamingTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;  // empty: accepted
  };
  // 1e999 is beyond the largest double (about 1.8e308), so it covers overflow next to the
  // spelled-out inf.
  const std::vector<Case> cases = {
      {{"--seconds", "2.5"}, ""},
      {{"--seconds", "nan"},
       "option --seconds needs a finite number of seconds above 0, got 'nan'"},
      {{"--seconds", "inf"}, "got 'inf'"},
      {{"--seconds", "-inf"}, "got '-inf'"},
      {{"--seconds", "1e999"}, "got '1e999'"},
      {{"--seconds", "0"}, "got '0'"},
      {{"--seconds", "-1"}, "got '-1'"},
      {{"--seconds", "abc"}, "got 'abc'"},
      {{"--seconds", ""}, "got ''"},
      {{"--screenshot", "nan", "a.png"}, "option --screenshot needs a time >= 0 first, got 'nan'"},
      {{"--data-dir", ""}, "option --data-dir needs a folder, got ''"},
      {{"--data-dir", "/tmp/somewhere"}, ""},
      {{"--script", "SCRIPT"}, ""},
      {{"--script", "DIR/folder"},
       "option --script needs a script file, but 'DIR/folder' is a folder"},
      {{"--script", "DIR/pipe"}, "'DIR/pipe' is a named pipe"},
      {{"--script", "DIR/missing.txt"}, "'DIR/missing.txt' does not exist"},
  };
  // The folder's path is known only at run time, so the table uses placeholders: SCRIPT alone
  // becomes the script's path, and only the first DIR in a string is replaced, as in 'DIR/pipe'.
  auto expand = [&](std::string s) {
    if (s == "SCRIPT") return _dir + "/script.txt";
    if (auto at = s.find("DIR"); at != std::string::npos) s.replace(at, 3, _dir);
    return s;
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"glamstream", "--headless"};
    for (const auto& a : c.args) args.push_back(expand(a));
    auto r = ParseCommandLine(args);
    // Reads args[1], so each case needs an option and at least one value.
    std::string shown = c.args[0] + " '" + c.args[1] + "'";
    if (c.fragment.empty()) {
      EXPECT_TRUE(r.ok()) << shown << ": " << r.error;
    } else {
      EXPECT_FALSE(r.ok()) << shown;
      // The fragment is expanded too, because the message quotes the real path.
      EXPECT_NE(r.error.find(expand(c.fragment)), std::string::npos) << shown << ": " << r.error;
    }
  }
}

TEST_F(CommandLineValuesTest, AScriptThatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
  // Opening the named pipe would block until something writes to it.
  for (const char* name : {"/pipe", "/folder"}) {
    auto r = LoadScript(_dir + name);
    EXPECT_FALSE(r.ok()) << name;
    EXPECT_NE(r.error.find("is not a regular file"), std::string::npos) << r.error;
  }
  EXPECT_TRUE(LoadScript(_dir + "/script.txt").ok());
}

TEST(CommandLineTest, OptionsAndTheirErrors) {
  auto r = ParseCommandLine({"glamstream", "--headless", "--seconds", "2", "--screenshot", "1.5",
                             "a.png", "--seed", "7", "--size", "1080x1920"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.seconds, 2);
  ASSERT_EQ(r.options.screenshots.size(), 1u);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.height, 1920);
  // Without --seconds the run length is 10.
  EXPECT_EQ(ParseCommandLine({"g", "--headless"}).options.seconds, 10);
  // The first element spells out its type because auto cannot deduce one from the nested braces
  // after it.
  for (auto bad : {std::vector<std::string>{"g", "--nope"},
                   {"g", "--seconds"},
                   {"g", "--seconds", "x"},
                   {"g", "--screenshot", "1"},
                   {"g", "--size", "10"}})
    EXPECT_FALSE(ParseCommandLine(bad).ok());
}

}  // namespace
}  // namespace gs
