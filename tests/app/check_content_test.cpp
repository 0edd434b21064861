// glamstream --check-content on the shipped content and on broken copies of it: each kind of
// content problem a designer could ship is printed with its file, field and value, and the run
// exits with the fault code; the shipped content passes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_program.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Read(const fs::path& file) {
  return json::parse(std::ifstream(file));
}
void Write(const fs::path& file, const json& j) {
  std::ofstream(file) << j.dump(2);
}

struct Broken {
  const char* what;
  std::function<void(const fs::path& resources)> spoil;
  std::vector<std::string> fragments;  // all on one line of the output
};

class CheckContentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    _dir = fs::path(GS_TEST_TMP) / "check-content" / name;
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  // A copy of the program's resources with a link to the program beside it (the program reads
  // the resources found beside it).
  std::string Install(const std::function<void(const fs::path&)>& spoil) {
    fs::remove_all(_dir / "resources");
    fs::remove(_dir / "glamstream");
    fs::copy(fs::path(GS_APP_BINARY).parent_path() / "resources", _dir / "resources",
             fs::copy_options::recursive);
    if (spoil) spoil(_dir / "resources");
    fs::create_symlink(GS_APP_BINARY, _dir / "glamstream");
    return (_dir / "glamstream").string();
  }
  fs::path _dir;
};

class CheckContent : public CheckContentRun, public ::testing::WithParamInterface<Broken> {};

// The two runs of the shipped content are tests of their own: each is among the longest under
// the sanitizers, and apart they can run side by side.
TEST_F(CheckContentRun, TheShippedContentPassesWithADataFolder) {
  const fs::path data = _dir / "data";
  Outcome run = RunProgram(Install(nullptr), {"--check-content", "--data-dir", data.string()});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("the content has no problem"), std::string::npos) << run.output;
}

TEST_F(CheckContentRun, TheShippedContentPassesWithoutADataFolder) {
  // Without --data-dir the check builds its scenes with a scratch folder of its own.
  Outcome bare = RunProgram(Install(nullptr), {"--check-content"});
  EXPECT_EQ(bare.code, 0) << bare.output;
}

TEST_P(CheckContent, ABrokenCopyIsRefusedWithTheFileTheFieldAndTheFaultCode) {
  const Broken& b = GetParam();
  Outcome run =
      RunProgram(Install(b.spoil), {"--check-content", "--data-dir", (_dir / "data").string()});
  EXPECT_EQ(run.code, 3) << b.what << "\n" << run.output;
  std::istringstream lines(run.output);
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    bool all = true;
    for (const auto& f : b.fragments) all = all && line.find(f) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << b.what << ":\n" << run.output;
}

auto Level(const char* name, std::function<void(json&)> change) {
  return [name, change](const fs::path& resources) {
    const fs::path file = resources / "levels" / (std::string(name) + ".json");
    json j = Read(file);
    change(j);
    Write(file, j);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckContent,
    ::testing::Values(
        Broken{"two start numbers",
               Level("Level12", [](json& j) { j["canvasStartNumbers"].erase(2); }),
               {"levels/Level12.json: canvasStartNumbers", "three"}},
        Broken{"four paint colours",
               Level("Level13",
                     [](json& j) {
                       j["stages"][0]["paintColors"] = {"Orange", "Pink", "Red", "Blue"};
                     }),
               {"levels/Level13.json: stages[0].paintColors", "1 to 3"}},
        Broken{"six stages",
               Level("Level20", [](json& j) { j["stages"].push_back(j["stages"][3]); }),
               {"levels/Level20.json: stages", "at most 5"}},
        Broken{"a colour no palette holds",
               Level("Level14", [](json& j) { j["stages"][0]["paintColors"][1] = "orange"; }),
               {"levels/Level14.json: stages[0].paintColors[1]", "'orange'"}},
        Broken{"a lens no tray holds",
               Level("Level15", [](json& j) { j["stages"][0]["lens"] = "Violet"; }),
               {"levels/Level15.json: stages[0].lens", "Violet"}},
        Broken{"a can no holder holds",
               Level("Level17", [](json& j) { j["stages"][0]["sprayColor"] = "Pink"; }),
               {"levels/Level17.json: stages[0].sprayColor", "Pink"}},
        Broken{"a look without its paint line's design",
               Level("Level18",
                     [](json& j) { j["stages"][0]["facePaintTexture"] = "Face:Blush-Blue"; }),
               {"levels/Level18.json: stages[0].facePaintTexture", "Gradient"}},
        Broken{"a level list naming a missing asset",
               [](const fs::path& r) {
                 json j = Read(r / "levels" / "LevelList.json");
                 j["levels"].push_back("levels/Level21");
                 Write(r / "levels" / "LevelList.json", j);
               },
               {"levels/LevelList.json: levels[20]", "levels/Level21"}},
        Broken{"a catalogue naming no scene",
               [](const fs::path& r) {
                 json j = Read(r / "SceneData.json");
                 j["Scenes"][1]["SceneName"] = "Levle1";
                 Write(r / "SceneData.json", j);
               },
               {"SceneData.json: Scenes[1].SceneName", "\"Levle1\""}}),
    [](const ::testing::TestParamInfo<Broken>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace apptest
