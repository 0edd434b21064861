// Stored settings on disk: a change is written at once and survives a new run, an unchanged value
// writes nothing, and a failed write is an error in the log that leaves the old file whole.
#include "platform/services/stored_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"
#include "tests/common/fresh_data_folder.h"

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

}  // namespace
}  // namespace gs
