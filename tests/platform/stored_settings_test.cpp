// Stored settings on disk: a change is written at once and survives a new run, an unchanged value
// writes nothing, and a failed write is an error in the log that leaves the old file whole. A bad
// settings.json never stops the game: a damaged one is set aside, members that are not integers
// are kept as they are, and one that cannot be read is kept and never written over.
#include "platform/services/stored_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"
#include "tests/common/fresh_data_folder.h"
#include "tests/common/refused_files.h"

namespace gs {
namespace {

class StoredSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::UseFreshDataFolder("platform");
    // Every write of settings.json goes through the atomic write; count them.
    Files::SetAtomicWriteFaultHook([this](const std::string& temp) {
      if (temp.find("settings.json") != std::string::npos) ++writes;
      return !failWrites;
    });
  }
  void TearDown() override {
    Files::SetAtomicWriteFaultHook(nullptr);
    StoredSettings::Reload();
  }
  std::string SettingsPath() const { return Files::Join(dir, "settings.json"); }

  std::string dir;
  int writes = 0;
  bool failWrites = false;
};

TEST_F(StoredSettingsFile, AChangedValueIsWrittenAtOnceAndSurvivesANewRun) {
  EXPECT_TRUE(StoredSettings::SetInt("Gold", 125));
  EXPECT_EQ(writes, 1);
  ASSERT_TRUE(Files::Exists(SettingsPath()));
  StoredSettings::Reload();  // as a new run would
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 125);

  EXPECT_TRUE(StoredSettings::SetInt("Gold", 140));
  StoredSettings::SetInt("Volume", 3);
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 140);
  EXPECT_EQ(StoredSettings::GetInt("Volume"), 3);
}

TEST_F(StoredSettingsFile, SettingTheValueAKeyHoldsWritesNothing) {
  StoredSettings::SetInt("Gold", 7);
  ASSERT_EQ(writes, 1);
  EXPECT_TRUE(StoredSettings::SetInt("Gold", 7));
  EXPECT_TRUE(StoredSettings::SetInt("Gold", 7));
  EXPECT_EQ(writes, 1);
  // A key set to the default it reads as is still a change: the key did not exist.
  StoredSettings::SetInt("Fresh", 0);
  EXPECT_EQ(writes, 2);
}

TEST_F(StoredSettingsFile, DeletingAKeyIsWrittenAndDeletingAnAbsentOneIsNot) {
  StoredSettings::SetInt("Gold", 9);
  StoredSettings::DeleteKey("Gold");
  EXPECT_EQ(writes, 2);
  StoredSettings::DeleteKey("Gold");
  EXPECT_EQ(writes, 2);
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("Gold"));
}

TEST_F(StoredSettingsFile, AWriteCutShortLogsAnErrorAndKeepsTheOldFileWhole) {
  StoredSettings::SetInt("Gold", 50);
  LogCapture log;
  failWrites = true;
  EXPECT_FALSE(StoredSettings::SetInt("Gold", 80));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.json"));
  // This run keeps the new value; the file on disk still has the old one, not half of the new.
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 80);
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 50);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the old file reads back cleanly";
  // The next change tries again.
  failWrites = false;
  EXPECT_TRUE(StoredSettings::SetInt("Gold", 90));
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 90);
}

TEST_F(StoredSettingsFile, AnUnwritableDataFolderIsAnErrorNotACrash) {
  // The data folder's path is taken by a plain file.
  std::string blocked = Files::Join(dir, "blocked");
  std::ofstream(blocked) << "not a folder";
  Paths::SetDataFolder(blocked);
  StoredSettings::Reload();
  LogCapture log;
  EXPECT_FALSE(StoredSettings::SetInt("Gold", 10));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stored settings: cannot write"));
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 10);
  log.Clear();
  EXPECT_FALSE(StoredSettings::Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

struct DamagedCase {
  const char* name;
  std::string content;
  const char* problem;  // a fragment of the logged problem
};

std::string DeepSettings() {
  std::string text = "{\"Gold\": 3, \"x\": ";
  for (int i = 0; i < 80000; ++i) text += "[";
  for (int i = 0; i < 80000; ++i) text += "]";
  return text + "}";
}

class DamagedSettings : public StoredSettingsFile,
                        public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, AreSetAsideAndTheSettingsStartEmpty) {
  const DamagedCase& c = GetParam();
  std::ofstream(SettingsPath(), std::ios::binary) << c.content;
  LogCapture log;
  EXPECT_EQ(StoredSettings::GetInt("Gold", -1), -1);
  auto errors = log.Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(SettingsPath()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
  EXPECT_EQ(Utf8Printable(errors[0]), errors[0]) << "the message is valid UTF-8";
  EXPECT_EQ(Files::ReadText(SettingsPath() + ".corrupt"), c.content);
  EXPECT_FALSE(Files::Exists(SettingsPath()));

  EXPECT_TRUE(StoredSettings::SetInt("Gold", 4));  // a fresh file; the damaged one stays aside
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 4);
  EXPECT_EQ(Files::ReadText(SettingsPath() + ".corrupt"), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(DamagedCase{"InvalidUtf8", "{\"Gold\": 5, \"\xff\xfe\": 1}",
                                  "ill-formed UTF-8"},
                      DamagedCase{"NestedTooDeep", DeepSettings(), "nested deeper than 64"},
                      DamagedCase{"NotAnObject", "[1, 2]", "should hold one object, not array"},
                      DamagedCase{"AlsoNotAnObject", "5", "should hold one object, not number"},
                      DamagedCase{"Truncated", "{\"Gold\": ", "parse error"},
                      DamagedCase{"Empty", "", "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsFile, ASecondDamagedFileDoesNotReplaceTheFirst) {
  std::ofstream(SettingsPath()) << "first {";
  StoredSettings::GetInt("Gold");
  StoredSettings::Reload();
  std::ofstream(SettingsPath()) << "second {";
  StoredSettings::GetInt("Gold");
  EXPECT_EQ(Files::ReadText(SettingsPath() + ".corrupt"), "first {");
  EXPECT_EQ(Files::ReadText(SettingsPath() + ".corrupt.1"), "second {");
}

TEST_F(StoredSettingsFile, MembersThatAreNotIntegersAreReportedAndKeptAsTheyAre) {
  const std::string others = R"("Name": "Ada", "Ratio": 0.5, "Big": 99999999999, "List": [1, {}])";
  std::ofstream(SettingsPath()) << "{\"Gold\": 12, " << others << "}";
  LogCapture log;
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 12);
  EXPECT_EQ(StoredSettings::GetInt("Ratio", 7), 7);
  EXPECT_FALSE(StoredSettings::HasKey("Name"));
  auto warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 4u);
  for (const char* key : {"'Name' holds string", "'Ratio' holds number",
                          "'Big' holds an integer outside 32 bits", "'List' holds array"}) {
    bool named = false;
    for (const auto& w : warnings)
      named = named ||
              (w.find(key) != std::string::npos && w.find(SettingsPath()) != std::string::npos);
    EXPECT_TRUE(named) << key;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  ASSERT_TRUE(StoredSettings::SetInt("Gold", 13));
  auto written = nlohmann::json::parse(*Files::ReadText(SettingsPath()));
  EXPECT_EQ(written, nlohmann::json::parse("{\"Gold\": 13, " + others + "}"));
  ASSERT_TRUE(StoredSettings::SetInt("Ratio", 2));  // an integer now replaces it
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Ratio"), 2);
  EXPECT_FALSE(Files::Exists(SettingsPath() + ".corrupt"));
}

using gs::testing::RefusedFileCase;

class RefusedSettings : public StoredSettingsFile,
                        public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(RefusedSettings, AreKeptAndNeverWrittenOver) {
  const RefusedFileCase& c = GetParam();
  if (!c.make(SettingsPath())) GTEST_SKIP() << "this user reads files without read permission";
  LogCapture log;
  EXPECT_EQ(StoredSettings::GetInt("Gold", -1), -1);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.said));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is kept as it is"));
  EXPECT_FALSE(StoredSettings::SetInt("Gold", 25));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved"));
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 25) << "the run goes on with the value in memory";
  EXPECT_TRUE(c.unchanged(SettingsPath()));
  EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".corrupt"));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedSettings,
                         ::testing::ValuesIn(gs::testing::RefusedFileCases(R"({"Gold": 300})")),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
