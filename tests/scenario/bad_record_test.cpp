// The real game started on bad player records and stored settings: whatever the data folder
// holds, the game starts, the HUD comes up, the bot wins a level and the next one loads; the bad
// file is set aside or kept, and the log names it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// A played entry the game still knows: with it listed, the cases below expect play to open on
// Tutorial2 instead of Tutorial1.
constexpr const char* kTutorial1 =
    R"({"Guid": "a1f4c7d2e9b84f06b3c5d7e8f9a0b1c2", "SceneName": "Tutorial1", "SceneType": 1})";

// Builds the text by hand, so each item of PLAYED must already be a JSON object; it is pasted in
// unquoted, with ", " between items. Record(0) gives {"gameData": {"level": 0,
// "playedTutorialScenes": []}}.
std::string Record(long long level, const std::vector<std::string>& played = {}) {
  std::string list;
  for (const auto& p : played) list += (list.empty() ? "" : ", ") + p;
  return R"({"gameData": {"level": )" + std::to_string(level) + R"(, "playedTutorialScenes": [)" +
         list + "]}}";
}

// A played entry whose Guid and SceneName are both NAME. That is why a case built on Old("Old1")
// looks for 'Old1' (Old1) in the log: the same word appears twice.
std::string Old(const std::string& name) {
  return R"({"Guid": ")" + name + R"(", "SceneName": ")" + name + R"(", "SceneType": 1})";
}

// Well-formed JSON whose only oddity is its depth: the two loops must run equally often so that
// every opened object is closed, and the last brace closes the record itself. The level in it is a
// plain 3, yet its case expects play to start at level 1, so it also shows that nothing is taken
// from a record refused for its depth.
std::string DeepRecord() {
  std::string text = R"({"gameData": {"level": 3}, "future": )";
  for (int i = 0; i < 80000; ++i) text += R"({"a":)";
  text += "1";
  for (int i = 0; i < 80000; ++i) text += "}";
  return text + "}";
}

// One bad file and what the run must show for it. The levels and scenes are compared whole and in
// order, so each list holds exactly two entries.
struct BadFolderCase {
  const char* name;
  const char* file;               // "Player.json" or "settings.json"
  std::string content;            // "<fifo>" makes a FIFO
  std::vector<long long> levels;  // the first two levels loaded
  std::vector<std::string> scenes;
  // Looked for in the first warning or error only, so it has to be text from the message logged
  // first.
  const char* logged;  // a fragment of the one warning or error about the file
  // Three forms: "fifo" expects the original path to be a FIFO still, "" checks nothing about the
  // file afterwards, and any other value is a file name in the data folder whose bytes must equal
  // the content written.
  const char* keptAs;  // what the bad file is found as afterwards ("" when it is mended)
};

class BadDataFolder : public GameTest, public ::testing::WithParamInterface<BadFolderCase> {};

TEST_P(BadDataFolder, TheGameStartsAndTheNextLevelComes) {
  const BadFolderCase& c = GetParam();
  const std::string path = DataDir() + "/" + c.file;
  // The file has to be in place before StartGame. Nobody opens the FIFO for writing, so a plain
  // blocking open for reading would wait forever. Binary mode keeps the bytes as given, which the
  // comparison at the end relies on.
  if (c.content == "<fifo>")
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  else
    std::ofstream(path, std::ios::binary) << c.content;

  StartGame();
  content::AutoplayBot bot(engine());
  // Counts over the whole trace each time it is asked. The first "Loaded" is the level the record
  // leads to, the second the one that follows the bot's win.
  const auto loadedTwice = [&] {
    int loaded = 0;
    for (const auto& s : Events("state")) loaded += s["state"] == "Loaded" ? 1 : 0;
    return loaded >= 2;
  };
  ASSERT_TRUE(RunUntilTrue(loadedTwice, 60.0, [&](gs::InputState& input, double now) {
    return bot.Apply(input, now);
  })) << "the next level never loaded";
  // The scene is announced a frame after its level.
  RunUntil(engine().time() + 1.0,
           [&](gs::InputState& input, double now) { return bot.Apply(input, now); });

  // Collected again after the extra second, so a third level loaded in that time would fail the
  // comparison too.
  std::vector<long long> levels;
  for (const auto& s : Events("state"))
    if (s["state"] == "Loaded") levels.push_back(s["levelNo"].get<long long>());
  EXPECT_EQ(levels, c.levels);
  // Splash and Loading are activated as well but are not levels, so they are left out before
  // comparing.
  std::vector<std::string> scenes;
  for (const auto& s : Events("scene"))
    if (s["what"] == "activated" && s["name"] != "Splash" && s["name"] != "Loading")
      scenes.push_back(s["name"]);
  EXPECT_EQ(scenes, c.scenes);

  // The comparison above only records a failure and goes on; this one stops the test, because
  // levels[1] is read below.
  ASSERT_EQ(levels.size(), 2u);
  bool hudShown = false;  // the next level's HUD shows its level number when it is enabled
  for (const auto& u : Events("ui"))
    hudShown = hudShown ||
               (u["widget"] == "levelText" && u["text"] == "LEVEL " + std::to_string(levels[1]));
  EXPECT_TRUE(hudShown) << "the HUD did not come up";

  // Everything above Info counts, so an unrelated warning during the run fails the test as well.
  std::vector<std::string> said;
  for (const auto& line : log().Lines())
    if (line.level != gs::LogLevel::Info) said.push_back(line.message);
  ASSERT_FALSE(said.empty());
  // The first message must name both the file and the reason; later ones need only name the file.
  EXPECT_NE(said[0].find(c.file), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(c.logged), std::string::npos) << said[0];
  for (const auto& message : said)
    EXPECT_NE(message.find(c.file), std::string::npos)
        << "only the bad file is reported: " << message;

  if (std::string(c.keptAs) == "fifo") {
    EXPECT_TRUE(fs::is_fifo(path));
  } else if (*c.keptAs) {
    // Reads the set-aside copy whole: it must be the player's file byte for byte, not a rewritten
    // or shortened one.
    std::ifstream in(DataDir() + "/" + c.keptAs, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
  }
}

// Levels 0 and -3 are expected to start over at 1. At INT_MAX the number has no successor in an
// int, so it stays the same for both levels while the scenes still move on from Tutorial2 to
// Level1. A tutorial listed twice counts once: Tutorial2 still comes next. In the settings case
// the bytes \xff and \xfe cannot occur in UTF-8. The name of each case becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Records, BadDataFolder,
                         ::testing::Values(BadFolderCase{"UnknownMember80000Deep",
                                                         "Player.json",
                                                         DeepRecord(),
                                                         {1, 2},
                                                         {"Tutorial1", "Tutorial2"},
                                                         "nested deeper than 64",
                                                         "Player.json.corrupt"},
                                           BadFolderCase{"LevelZero",
                                                         "Player.json",
                                                         Record(0),
                                                         {1, 2},
                                                         {"Tutorial1", "Tutorial2"},
                                                         "gameData.level is 0",
                                                         ""},
                                           BadFolderCase{"LevelNegative",
                                                         "Player.json",
                                                         Record(-3),
                                                         {1, 2},
                                                         {"Tutorial1", "Tutorial2"},
                                                         "gameData.level is -3",
                                                         ""},
                                           BadFolderCase{"TheLastLevelNumber",
                                                         "Player.json",
                                                         Record(INT_MAX, {kTutorial1}),
                                                         {INT_MAX, INT_MAX},
                                                         {"Tutorial2", "Level1"},
                                                         "last level number",
                                                         ""},
                                           BadFolderCase{
                                               "ThreeRenamedTutorials",
                                               "Player.json",
                                               Record(2, {Old("Old1"), Old("Old2"), Old("Old3")}),
                                               {2, 3},
                                               {"Tutorial2", "Level1"},
                                               "'Old1' (Old1), 'Old2' (Old2), 'Old3' (Old3)",
                                               ""},
                                           BadFolderCase{"OneRenamedTutorial",
                                                         "Player.json",
                                                         Record(2, {kTutorial1, Old("Old1")}),
                                                         {2, 3},
                                                         {"Tutorial2", "Level1"},
                                                         "'Old1' (Old1)",
                                                         ""},
                                           BadFolderCase{"RepeatedTutorial",
                                                         "Player.json",
                                                         Record(2, {kTutorial1, kTutorial1}),
                                                         {2, 3},
                                                         {"Tutorial2", "Level1"},
                                                         "repeated: 'Tutorial1'",
                                                         ""},
                                           BadFolderCase{"RecordIsAFifo",
                                                         "Player.json",
                                                         "<fifo>",
                                                         {1, 2},
                                                         {"Tutorial1", "Tutorial2"},
                                                         "is a FIFO",
                                                         "fifo"},
                                           BadFolderCase{"SettingsNotUtf8",
                                                         "settings.json",
                                                         "{\"Gold\": 5, \"\xff\xfe\": 1}",
                                                         {1, 2},
                                                         {"Tutorial1", "Tutorial2"},
                                                         "ill-formed UTF-8",
                                                         "settings.json.corrupt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
