// The player record and its file: the exact layout, the setters that save, the settings copy,
// the file operations' failures, a save interrupted before its rename, damaged files (set aside
// under numbered names), files that cannot be read (kept, never saved over) and stored levels
// the game cannot play.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "framework/quorvel_settings.h"
#include "framework/scenes/scene_data_container.h"
#include "framework/scenes/scene_handler.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"
#include "tests/common/refused_files.h"
#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

using quorvel::DataHelper;
using quorvel::Game;

// Compared character by character, so the key order, the two-space indent and the absence of a
// final line break are all part of the format. The values are the defaults of a new player.
const char* const kNewPlayerFile = R"({
  "gameData": {
    "level": 1,
    "reviewPromptRequested": false,
    "playedTutorialScenes": []
  },
  "settings": {
    "reviewPromptLevel": 3,
    "targetFramerate": 60
  }
})";

// Each value differs from the new player's, so a field lost in loading or saving would show up.
// The SceneType is stored as a number, where 1 reads back as SceneType::Tutorial.
const char* const kPlayedFile = R"({
  "gameData": {
    "level": 7,
    "reviewPromptRequested": true,
    "playedTutorialScenes": [
      {
        "Guid": "a1f4c7d2e9b84f06b3c5d7e8f9a0b1c2",
        "SceneName": "Tutorial1",
        "SceneType": 1
      }
    ]
  },
  "settings": {
    "reviewPromptLevel": 5,
    "targetFramerate": 30
  }
})";

using PlayerDataTest = FrameworkTest;

TEST_F(PlayerDataTest, ANewPlayersFileIsWrittenExactly) {
  Game::Init();
  // Setting the level it already has changes no value but forces a save, so the file holds nothing
  // but defaults.
  DataHelper::SetLevelNo(1);
  EXPECT_EQ(ReadFile(PlayerPath()), std::string(kNewPlayerFile));
}

TEST_F(PlayerDataTest, ALoadedPlayerKeepsItsOwnSettingsAndIsWrittenBackExactly) {
  WriteFile(PlayerPath(), kPlayedFile);
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 7);
  EXPECT_TRUE(DataHelper::ReviewPromptRequested());
  ASSERT_EQ(DataHelper::Data().playedTutorialScenes.size(), 1u);
  EXPECT_EQ(DataHelper::Data().playedTutorialScenes[0].SceneType, quorvel::SceneType::Tutorial);
  EXPECT_EQ(DataHelper::Settings().reviewPromptLevel, 5) << "the file's settings, not the asset's";
  // Init also applies the stored frame rate to the application, not just to the record.
  EXPECT_EQ(gs::Application::TargetFrameRate(), 30);
  // Saves without changing anything, so the file must come out exactly as it went in.
  DataHelper::SetLevelNo(7);
  EXPECT_EQ(ReadFile(PlayerPath()), std::string(kPlayedFile));
}

TEST_F(PlayerDataTest, LevelNoStoresAtLeastOneAndAlwaysSaves) {
  Game::Init();
  // Values below 1 are stored as 1. The repeated {1, 1} sets an unchanged level, which must still
  // save.
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {1, 1}, {12, 12}};
  int saves = 0;
  for (auto [value, stored] : cases) {
    DataHelper::SetLevelNo(value);
    EXPECT_EQ(DataHelper::LevelNo(), stored) << "set to " << value;
    // The expected count grows by one on each pass, so a skipped or doubled save fails at the
    // value that caused it.
    EXPECT_EQ(Saves(), ++saves) << "set to " << value;
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], stored);
  }
  DataHelper::SetReviewPromptRequested(false);
  EXPECT_EQ(Saves(), ++saves) << "the review flag saves too, also when unchanged";
  EXPECT_EQ(Events("save").back().dump(), R"({"event":"save","file":"Player.json"})");
}

TEST_F(PlayerDataTest, ANewPlayerGetsAnIndependentCopyOfTheAssetsDefaultSettings) {
  auto asset = std::make_shared<quorvel::QuorvelSettings>();
  asset->DefaultSettings.reviewPromptLevel = 8;
  asset->DefaultSettings.targetFramerate = 45;
  // The asset has to be in place before Game::Init, which copies its default settings into the new
  // player's record.
  quorvel::QuorvelSettings::SetInstance(asset);
  Game::Init();
  EXPECT_EQ(DataHelper::Settings().reviewPromptLevel, 8);
  EXPECT_EQ(DataHelper::Settings().targetFramerate, 45);
  EXPECT_EQ(gs::Application::TargetFrameRate(), 45);
  // Changing the player's copy must leave the asset at 45. If the two shared one object, the next
  // new player would start with 20.
  DataHelper::Settings().targetFramerate = 20;
  EXPECT_EQ(quorvel::QuorvelSettings::Instance()->DefaultSettings.targetFramerate, 45);
}

TEST_F(PlayerDataTest, SavingIntoAMissingDirectoryFailsWithoutWriting) {
  Game::Init();
  std::string path = DataPath("no-such-folder/Player.json");
  // TrySave does not create the folder. It reports one error, returns false and leaves the disk as
  // it was.
  EXPECT_FALSE(DataHelper::TrySave(Game::Player(), path));
  EXPECT_EQ(_log->Messages(gs::LogLevel::Error),
            std::vector<std::string>{"Directory does not exists"});
  EXPECT_FALSE(std::filesystem::exists(DataPath("no-such-folder")));
  EXPECT_EQ(Saves(), 0);
}

TEST_F(PlayerDataTest, LoadingAMissingFileFailsQuietly) {
  // The variable starts with a player in it, so the check below proves that a failed load clears
  // it instead of leaving old data behind.
  std::optional<quorvel::Player> loaded = quorvel::Player();
  EXPECT_FALSE(DataHelper::TryLoad(loaded, DataPath("absent.json")));
  EXPECT_FALSE(loaded.has_value());
  // A missing file is the normal state of a new player, so it is not logged as a problem.
  EXPECT_TRUE(_log->Lines().empty());
}

TEST_F(PlayerDataTest, MissingMembersTakeDefaultsAndUnknownOnesAreIgnored) {
  // The record lacks the settings object and two members of gameData, and has two members the game
  // does not know. None of this counts as damage, so no ".corrupt" file appears.
  WriteFile(PlayerPath(), R"({"gameData": {"level": 4, "coins": 99}, "future": {"x": 1}})");
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 4);
  EXPECT_FALSE(DataHelper::ReviewPromptRequested());
  EXPECT_TRUE(DataHelper::Data().playedTutorialScenes.empty());
  EXPECT_EQ(DataHelper::Settings().reviewPromptLevel, 3);
  EXPECT_EQ(DataHelper::Settings().targetFramerate, 60);
  EXPECT_EQ(_log->Count(gs::LogLevel::Error), 0);
  EXPECT_FALSE(std::filesystem::exists(PlayerPath() + ".corrupt"));
}

// A crash between writing the temporary file and renaming it over Player.json.
TEST_F(PlayerDataTest, ASaveInterruptedBeforeTheRenameKeepsTheOldFile) {
  WriteFile(PlayerPath(), kPlayedFile);
  Game::Init();
  std::string tempSeen;
  // The hook is called with the path of the finished temporary file, before the rename. Returning
  // false stops the save there, as a crash would.
  gs::Files::SetAtomicWriteFaultHook([&](const std::string& temp) {
    tempSeen = temp;
    return false;
  });
  DataHelper::SetLevelNo(8);
  EXPECT_EQ(ReadFile(PlayerPath()), std::string(kPlayedFile)) << "the old record is whole";
  // Being in the same folder keeps both files on one file system, which a rename needs in order to
  // replace the old file in one step.
  EXPECT_EQ(std::filesystem::path(tempSeen).parent_path(),
            std::filesystem::path(PlayerPath()).parent_path())
      << "the temporary file sits beside Player.json";
  // The temporary file already holds the new level, so the save got as far as writing and failed
  // only at the rename.
  EXPECT_NE(ReadFile(tempSeen)->find("\"level\": 8"), std::string::npos);
  EXPECT_TRUE(_log->Contains(gs::LogLevel::Error, "Player.json"));
  EXPECT_EQ(Saves(), 0);
  EXPECT_FALSE(DataHelper::TrySave(Game::Player(), PlayerPath())) << "a failed save returns false";

  // After the restart the old record is what the player has.
  gs::Files::SetAtomicWriteFaultHook(nullptr);
  // Memory still holds level 8 from the failed save. The reset drops it, so that Init has to read
  // the file as a restarted game would.
  Game::ResetRunState();
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 7);
  DataHelper::SetLevelNo(8);
  EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], 8);
}

TEST_F(PlayerDataTest, EachSaveReplacesTheWholeFile) {
  Game::Init();
  std::vector<std::string> written;
  // Returning true lets each save go on. The hook only keeps a copy of what is about to replace
  // Player.json.
  gs::Files::SetAtomicWriteFaultHook([&](const std::string& temp) {
    written.push_back(*ReadFile(temp));
    return true;
  });
  DataHelper::SetLevelNo(3);
  DataHelper::SetReviewPromptRequested(true);
  ASSERT_EQ(written.size(), 2u);
  // The file equals the second copy in full, so nothing from the first save is left over or
  // appended.
  EXPECT_EQ(ReadFile(PlayerPath()), written[1]);
  EXPECT_FALSE(std::filesystem::exists(PlayerPath() + ".tmp"));
}

// Content that cannot be used as a player record, with a piece of the error it must produce. The
// content is a std::string because the deep records are built at run time.
struct DamagedCase {
  const char* name;
  std::string content;
  const char* problem;  // a fragment of the logged problem
};

// A record with an unknown member nested DEPTH objects deep, inside PARENT ("" for the top).
std::string DeepRecord(int depth, const std::string& parent) {
  std::string deep;
  // Opens one object per level and closes them again after the innermost 1: a depth of 2 gives
  // {"a":{"a":1}}.
  for (int i = 0; i < depth; ++i) deep += R"({"a":)";
  deep += "1";
  for (int i = 0; i < depth; ++i) deep += "}";
  if (parent.empty()) return R"({"gameData": {"level": 3}, "future": )" + deep + "}";
  return R"({")" + parent + R"(": {"level": 3, "future": )" + deep + "}}";
}

class DamagedFileTest : public FrameworkTest, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged file is moved to a ".corrupt" name with its bytes unchanged, and the game goes on with
// a new record at level 1. The test then saves once, to show that the fresh file does not disturb
// the one set aside.
TEST_P(DamagedFileTest, IsKeptAsideAndANewRecordIsUsed) {
  const DamagedCase& c = GetParam();
  WriteFile(PlayerPath(), c.content);
  Game::Init();

  EXPECT_EQ(DataHelper::LevelNo(), 1);
  EXPECT_EQ(DataHelper::Settings().targetFramerate, 60);
  auto errors = _log->Messages(gs::LogLevel::Error);
  // One damaged file gives one error, not a chain of them, and that message names both the file
  // and the problem.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Player.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
  // Matters most for the InvalidUtf8 case, where quoting the bad byte as it is would make the log
  // line itself ill-formed.
  EXPECT_EQ(gs::Utf8Printable(errors[0]), errors[0]) << "the message is valid UTF-8";
  EXPECT_EQ(ReadFile(PlayerPath() + ".corrupt"), std::string(c.content));
  EXPECT_FALSE(std::filesystem::exists(PlayerPath()));

  DataHelper::SetLevelNo(2);  // the next save writes a fresh file and leaves the bad one alone
  EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], 2);
  EXPECT_EQ(ReadFile(PlayerPath() + ".corrupt"), std::string(c.content));
}

// The first two cases are not complete JSON. Most of the others parse but have the wrong shape or
// type, and there the message gives the path to the member, down to the list index. HugeLevel is a
// whole number that does not fit an int. The depth limit of 64 is tried just above, at 70, and at
// 80000, deep enough to exhaust the stack of a simple recursive reader.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Truncated", R"({"gameData": {"level": 3,)", "parse"},
        DamagedCase{"Empty", "", "parse"},
        DamagedCase{"NotAnObject", "[1, 2, 3]", "should be an object"},
        DamagedCase{"LevelAsText", R"({"gameData": {"level": "seven"}})",
                    "gameData.level should be an integer, not a string"},
        DamagedCase{"FractionalLevel", R"({"gameData": {"level": 2.5}})", "gameData.level"},
        DamagedCase{"FlagAsNumber", R"({"gameData": {"reviewPromptRequested": 1}})",
                    "gameData.reviewPromptRequested"},
        DamagedCase{"SceneGuidAsNumber", R"({"gameData": {"playedTutorialScenes": [{"Guid": 5}]}})",
                    "gameData.playedTutorialScenes[0].Guid"},
        DamagedCase{"SettingsAsList", R"({"settings": []})", "settings should be an object"},
        DamagedCase{"HugeLevel", R"({"gameData": {"level": 99999999999}})", "gameData.level"},
        DamagedCase{"UnknownMember80000Deep", DeepRecord(80000, ""), "nested deeper than 64"},
        DamagedCase{"TooDeepInsideGameData", DeepRecord(70, "gameData"), "nested deeper than 64"},
        DamagedCase{"InvalidUtf8",
                    "{\"gameData\": {\"playedTutorialScenes\": [{\"SceneName\": \"T\xff\"}]}}",
                    "ill-formed UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, ASecondDamagedRecordDoesNotReplaceTheFirst) {
  WriteFile(PlayerPath(), "first damaged {");
  Game::Init();
  // Writes a good Player.json after the first damage, as a player who carried on would have. The
  // reset and the second bad file then stand for a later start.
  DataHelper::SetLevelNo(6);
  Game::ResetRunState();
  WriteFile(PlayerPath(), "second damaged {");
  Game::Init();
  // The name ".corrupt" is taken, so the second file gets ".corrupt.1". Reusing the first name
  // would destroy the earlier record, which may be the one worth recovering.
  EXPECT_EQ(ReadFile(PlayerPath() + ".corrupt"), "first damaged {");
  EXPECT_EQ(ReadFile(PlayerPath() + ".corrupt.1"), "second damaged {");
  EXPECT_TRUE(_log->Contains(gs::LogLevel::Error, "kept as '" + PlayerPath() + ".corrupt.1'"));
}

TEST_F(PlayerDataTest, TheStaleTemporaryFileOfAKilledSaveIsRemovedAtStartUp) {
  WriteFile(PlayerPath(), kPlayedFile);
  const std::string stale = PlayerPath() + ".tmp.99999999.0";  // no process has this id
  // Half a record, as left by a process killed while writing. It must not be taken for the
  // player's data, and start-up deletes it.
  WriteFile(stale, R"({"gameData": {"lev)");
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 7);
  EXPECT_FALSE(std::filesystem::exists(stale));
}

using gs::testing::RefusedFileCase;

// Covers files that exist but cannot be read. Unlike damaged ones they are not moved aside,
// because their content may be perfectly good.
class RefusedRecordTest : public FrameworkTest,
                          public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(RefusedRecordTest, IsKeptAndNeverSavedOver) {
  const RefusedFileCase& c = GetParam();
  // The case reports false when it cannot make the file unreadable, for instance for a user who
  // may read everything. The test is then skipped, since there is nothing to refuse.
  if (!c.make(PlayerPath())) GTEST_SKIP() << "this user reads files without read permission";
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 1) << "the run starts with a new record";
  auto errors = _log->Messages(gs::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(PlayerPath()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("kept as it is"), std::string::npos) << errors[0];
  // The refusal is remembered by path, and later saves to that path fail because of it.
  EXPECT_TRUE(DataHelper::IsRefused(PlayerPath()));

  // The run works on a new record in memory. Writing it out would replace progress that could not
  // be read, so the setter, the reset and a direct TrySave must all leave the file alone.
  DataHelper::SetLevelNo(5);  // a win, a tutorial, a reset: nothing reaches the disk
  Game::ResetData();
  EXPECT_FALSE(DataHelper::TrySave(Game::Player(), PlayerPath()));
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(_log->Contains(gs::LogLevel::Error, "not saved"));
  EXPECT_TRUE(c.unchanged(PlayerPath()));
  EXPECT_FALSE(std::filesystem::exists(PlayerPath() + ".corrupt"));
  // Looks for leftovers by prefix, since temporary names end in varying numbers. A refused save
  // must stop before it writes even a temporary file.
  for (const auto& entry : std::filesystem::directory_iterator(_dataDir))
    EXPECT_EQ(entry.path().filename().string().rfind("Player.json.tmp", 0), std::string::npos)
        << entry.path();
}

// The cases come from a shared helper and are built around the played record, so there is real
// progress to lose.
INSTANTIATE_TEST_SUITE_P(Files, RefusedRecordTest,
                         ::testing::ValuesIn(gs::testing::RefusedFileCases(kPlayedFile)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, ARecordReadableAgainIsThePlayersProgressAgain) {
  WriteFile(PlayerPath(), kPlayedFile);
  std::filesystem::permissions(PlayerPath(), std::filesystem::perms::none);
  // Reading may succeed in spite of the removed permissions, as it does for the root user. The
  // file would then not be refused, so the test is skipped.
  if (gs::Files::ReadText(PlayerPath())) GTEST_SKIP() << "this user reads files without permission";
  Game::Init();
  // If this save got through, the file would hold level 2 and the check for 7 after the restart
  // would fail.
  DataHelper::SetLevelNo(2);
  std::filesystem::permissions(
      PlayerPath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Stands for a restart. The refusal lasts only for the run that met it: once the file can be
  // read again, Init loads it and saving is allowed.
  Game::ResetRunState();
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), 7);
  EXPECT_FALSE(DataHelper::IsRefused(PlayerPath()));
}

// A level number as found in the file and the one the game then uses. They differ only for numbers
// below 1.
struct StoredLevelCase {
  const char* name;
  int stored;
  int played;
};

class StoredLevelTest : public FrameworkTest,
                        public ::testing::WithParamInterface<StoredLevelCase> {};

// A level below 1 is corrected to 1 with a single warning that names the file and the stored
// number. It is not treated as damage, so the rest of the record is kept and no ".corrupt" file
// appears.
TEST_P(StoredLevelTest, ALevelBelowOneIsReadAsOneAndSaid) {
  const StoredLevelCase& c = GetParam();
  WriteFile(PlayerPath(), R"({"gameData": {"level": )" + std::to_string(c.stored) + "}}");
  Game::Init();
  EXPECT_EQ(DataHelper::LevelNo(), c.played);
  const std::string said = "gameData.level is " + std::to_string(c.stored);
  if (c.stored < 1) {
    auto warnings = _log->Messages(gs::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(PlayerPath()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(said), std::string::npos) << warnings[0];
  } else {
    // A playable level must load without a word in the log, at any severity.
    EXPECT_TRUE(_log->Lines().empty());
  }
  EXPECT_EQ(_log->Count(gs::LogLevel::Error), 0);
  EXPECT_FALSE(std::filesystem::exists(PlayerPath() + ".corrupt"));
  // Saving writes the corrected number, so a stored -5 becomes 1 in the file.
  Game::SaveData();
  EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], c.played);
}

// Both ends of the int range are included: the lowest value becomes 1, while the highest is
// playable and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{"Zero", 0, 1}, StoredLevelCase{"Negative", -5, 1},
                      StoredLevelCase{"Lowest", INT_MIN, 1}, StoredLevelCase{"One", 1, 1},
                      StoredLevelCase{"Seven", 7, 7}, StoredLevelCase{"Highest", INT_MAX, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, AWinAtTheLastLevelNumberKeepsIt) {
  Game::Init();
  // The first win advances by one to the highest int. The second has no higher number to go to and
  // keeps the level, since adding one would overflow.
  const std::pair<int, int> cases[] = {{INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
  for (auto [level, next] : cases) {
    // Clearing the log makes the warning count below belong to this win alone.
    _log->Clear();
    DataHelper::Data().level = level;
    quorvel::SceneHandler::LevelLoadedAndActivated().Raise(
        quorvel::SceneData{"a", "A", quorvel::SceneType::Default});
    Game::Start();
    Game::End(quorvel::GameResult::Win);
    EXPECT_EQ(DataHelper::LevelNo(), next) << "won at " << level;
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(PlayerPath()))["gameData"]["level"], next);
    // The two are equal only when the level could not advance, and that is the one case with a
    // warning.
    EXPECT_EQ(_log->Count(gs::LogLevel::Warning), level == next ? 1 : 0) << "won at " << level;
  }
}

// Raw bytes with the level they should give. Damaged input has no level and names a piece of the
// expected problem instead.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::optional<int> level;  // nothing: damaged
  const char* problem;
};

class PlayerFromBytesTest : public FrameworkTest,
                            public ::testing::WithParamInterface<BytesCase> {};

// PlayerFromBytes has to agree with the start-up path on the same input. The bytes are read from
// memory first, then written to Player.json and loaded by Game::Init, and both results are held
// against the same case.
TEST_P(PlayerFromBytesTest, ReadsLikeTheFileWithoutTouchingTheDisk) {
  const BytesCase& c = GetParam();
  std::string problem;
  auto player = quorvel::PlayerFromBytes(c.bytes, &problem);
  // An assertion rather than an expectation, because the code below reads *c.level whenever a
  // player came back.
  ASSERT_EQ(player.has_value(), c.level.has_value()) << problem;
  if (player) {
    EXPECT_EQ(player->gameData.level, *c.level);
  } else {
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  // Has to be checked before the bytes are written to Player.json, while the folder is still
  // empty.
  EXPECT_TRUE(std::filesystem::is_empty(_dataDir)) << "no file is written or moved";

  // The file says the same at start-up.
  WriteFile(PlayerPath(), c.bytes);
  Game::Init();
  // Damaged input means a new record, which starts at level 1.
  EXPECT_EQ(DataHelper::LevelNo(), c.level.value_or(1));
  // Only damaged bytes are set aside. LevelZero also ends at level 1, but by correction, so it
  // leaves no ".corrupt" file.
  EXPECT_EQ(std::filesystem::exists(PlayerPath() + ".corrupt"), !c.level.has_value());
}

// "null" is valid JSON, so it passes the parser and is turned down only because the record has to
// be an object.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PlayerFromBytesTest,
    ::testing::Values(BytesCase{"Played", kPlayedFile, 7, ""},
                      BytesCase{"LevelZero", R"({"gameData": {"level": 0}})", 1, ""},
                      BytesCase{"Deep", DeepRecord(80000, ""), std::nullopt, "nested deeper"},
                      BytesCase{"NotUtf8", "\xff\xfe", std::nullopt, "parse error"},
                      BytesCase{"Null", "null", std::nullopt, "should be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, DataAssetsAreNamedByTheirMarkOrTheirClass) {
  // This asset's name differs from its class name, while the settings asset uses its class name as
  // it is. The name also picks the file, as in SceneData.json.
  EXPECT_EQ(quorvel::SceneDataContainer::AssetName(), "SceneData");
  EXPECT_EQ(quorvel::QuorvelSettings::AssetName(), "QuorvelSettings");
  const auto* catalogue = quorvel::SceneDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->LoadingScreen.SceneName, "Loading");
  ASSERT_EQ(catalogue->Scenes.size(), 6u);
  EXPECT_EQ(catalogue->Scenes[0].SceneType, quorvel::SceneType::Tutorial);
}

TEST_F(PlayerDataTest, AMissingAssetIsNothingUntilItAppears) {
  std::string folder = DataPath("assets");
  // The folder exists but is empty, so the first access finds no asset.
  std::filesystem::create_directories(folder);
  gs::Paths::SetResourceFolder(folder);
  EXPECT_EQ(quorvel::QuorvelSettings::Instance(), nullptr);
  EXPECT_TRUE(_log->Lines().empty()) << "a missing asset is not reported";
  WriteFile(folder + "/QuorvelSettings.json", R"({"LevelLoadMethod": 1})");
  const auto* asset = quorvel::QuorvelSettings::Instance();
  // The first failure must not be remembered, or an asset that arrives later would stay invisible
  // for the whole run.
  ASSERT_NE(asset, nullptr) << "the next access tries again";
  EXPECT_EQ(asset->LevelLoadMethod, quorvel::LevelLoadMethod::Addressables);
  // The file has no default settings, so the built-in frame rate of 60 applies.
  EXPECT_EQ(asset->DefaultSettings.targetFramerate, 60);
}

TEST_F(PlayerDataTest, AMalformedAssetIsAnError) {
  std::string folder = DataPath("assets");
  std::filesystem::create_directories(folder);
  gs::Paths::SetResourceFolder(folder);
  // Scenes is an object where a list is needed. Instance gives null as it does for a missing
  // asset, but here the error is logged, because a file that exists and cannot be used is a real
  // fault.
  WriteFile(folder + "/SceneData.json", R"({"Scenes": {"oops": 1}})");
  EXPECT_EQ(quorvel::SceneDataContainer::Instance(), nullptr);
  EXPECT_TRUE(_log->Contains(gs::LogLevel::Error, "Scenes should be an array"));
}

}  // namespace
}  // namespace fwtest
