// Faults and failed saves in the real game: a level asset that cannot be built ends a headless
// run in the frame of the fault with the file and the field, and a save that fails shows the
// player a notice while the last saved file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/scenes/save_notice.h"
#include "framework/data_helper.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/core/object.h"
#include "platform/services/files.h"
#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

class FaultInTheGame : public GameTest {
 protected:
  void TearDown() override {
    gs::Files::SetAtomicWriteFaultHook(nullptr);
    gs::Paths::SetResourceFolder(GS_SOURCE_RESOURCES);
    GameTest::TearDown();
  }
};

TEST_F(FaultInTheGame, ABrokenLevelAssetEndsAHeadlessRunAtOnceNamingFileAndField) {
  fs::path dir = fs::path(DataDir()) / "resources";
  fs::copy(GS_SOURCE_RESOURCES, dir, fs::copy_options::recursive);
  auto level = nlohmann::json::parse(std::ifstream(dir / "levels" / "Level01.json"));
  level["stages"][0]["paintColors"][0] = "Mauve";
  std::ofstream(dir / "levels" / "Level01.json") << level.dump(2);
  gs::Paths::SetResourceFolder(dir.string());

  StartGame();
  gs::HeadlessOptions options;
  options.seconds = 60;
  long long frames = gs::RunHeadless(engine(), options, nullptr);
  ASSERT_TRUE(engine().failed());
  EXPECT_NE(engine().fault().find("levels/Level01.json: stages[0].paintColors[0] 'Mauve'"),
            std::string::npos)
      << engine().fault();
  EXPECT_LT(frames, 120) << "the run ends with the failed level, not after 60 s of splash";
  ASSERT_EQ(Events("fault").size(), 1u);
  EXPECT_EQ(Events("fault")[0]["message"], engine().fault());
}

TEST_F(FaultInTheGame, AFailedSaveShowsANoticeAndTheLastSavedFileStays) {
  StartGame();
  content::SaveNotice& notice = content::AddSaveNotice(engine());
  RunUntil(3.0, nullptr);  // the first level is up and waits for its tap: the game saves nothing
  EXPECT_FALSE(notice.Showing());
  quorvel::DataHelper::SetLevelNo(2);
  const auto saved = PlayerFile();
  ASSERT_EQ(saved["gameData"]["level"], 2);

  // The disk refuses every write from here on.
  gs::Files::SetAtomicWriteFaultHook([](const std::string&) { return false; });
  quorvel::DataHelper::SetLevelNo(3);
  EXPECT_TRUE(notice.Showing());
  EXPECT_EQ(notice.title->text(), "Could not save your progress");
  EXPECT_NE(notice.detail->text().find("Player.json: writing '"), std::string::npos)
      << notice.detail->text();
  EXPECT_EQ(PlayerFile(), saved) << "the last saved record is untouched";

  gs::StoredSettings::SetInt("Gold", 40);
  EXPECT_EQ(notice.title->text(), "Could not save your coins");

  // The notice goes by itself after a few seconds...
  RunUntil(engine().time() + notice.showSeconds + 0.1, nullptr);
  EXPECT_FALSE(notice.Showing());

  // ...or as soon as the file it is about is saved after all.
  quorvel::DataHelper::SetLevelNo(4);
  EXPECT_TRUE(notice.Showing());
  gs::Files::SetAtomicWriteFaultHook(nullptr);
  gs::StoredSettings::SetInt("Gold", 41);
  EXPECT_TRUE(notice.Showing()) << "a save of another file says nothing about Player.json";
  quorvel::DataHelper::SetLevelNo(5);
  EXPECT_FALSE(notice.Showing());
  EXPECT_EQ(PlayerFile()["gameData"]["level"], 5);
}

}  // namespace
}  // namespace scenario
