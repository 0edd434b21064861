// End to end on the real game: a level played by scripted input only (tap to start, the colour
// the order text asks for, a painting sweep over the paint target, Next) reaches the next level;
// and the autoplay bot plays several levels with nothing wrong in the log, holding no more than
// the look of the stage it is painting.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/autoplay/autoplay_bot.h"
#include "content/character/character_art.h"
#include "game/show/game_engine.h"
#include "platform/backend/headless/object_locator.h"
#include "platform/backend/headless/script.h"
#include "platform/backend/headless/script_player.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// The first level (Level01) asks for Pink and paints the cheeks. The script's times leave room
// for the splash and the first level's loading (about 2.25 s), the bubble (0.5 s), each camera
// move (1 s) and the pick (1 s).
constexpr const char* kFirstLevelScript =
    "2.4 tap-object tapToStartButton\n"
    "4.2 tap-object Pink\n"
    "6.5 paint-object FaceLine_Blush 4\n"
    "22.2 tap-object winButton\n";

class PlayLevel : public GameTest {};

TEST_F(PlayLevel, ScriptedInputPlaysTheFirstLevelAndReachesTheNext) {
  StartGame();
  auto parsed = gs::ParseScript(kFirstLevelScript, "first-level.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The sweep aims below the paint by the touch offset, as the app's script player does.
  gs::ScriptPlayer script(
      std::move(parsed.commands),
      [this](const std::string& name) { return gs::LocateObjectOnScreen(engine(), name); },
      [this] {
        auto* input = engine().FindObjectOfType<gs::ScreenHitInput>();
        return input ? input->touchOffset : 0.0f;
      });
  bool failed = false;
  RunUntil(25.0, [&](gs::InputState& input, double now) {
    bool more = script.Apply(now, input);
    if (!more && !script.error().empty()) failed = true;
    return true;
  });
  ASSERT_FALSE(failed) << script.error();

  auto stages = Events("stage");
  ASSERT_GE(stages.size(), 2u);
  EXPECT_EQ(stages[0]["phase"], "start");
  EXPECT_EQ(stages[1]["phase"], "finish");
  EXPECT_GE(stages[1]["grade"].get<int>(), 1);
  // The level was won and saved: the stored level is now 2, and its scene was loaded.
  nlohmann::json player = PlayerFile();
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["gameData"]["level"], 2);
  auto states = Events("state");
  auto loadedTwo = std::find_if(states.begin(), states.end(), [](const auto& s) {
    return s["state"] == "Loaded" && s["levelNo"] == 2;
  });
  EXPECT_NE(loadedTwo, states.end()) << "the next level's scene was not loaded";
  EXPECT_EQ(log().Count(gs::LogLevel::Error), 0);
}

TEST_F(PlayLevel, AutoplayPlaysLevelAfterLevelWithoutWarnings) {
  StartGame();
  content::AutoplayBot bot(engine());
  RunUntil(150.0, [&](gs::InputState& input, double now) { return bot.Apply(input, now); });

  nlohmann::json player = PlayerFile();
  ASSERT_TRUE(player.is_object());
  EXPECT_GE(player["gameData"]["level"].get<int>(), 5) << "the bot played too few levels";
  int finished = 0;
  for (const auto& s : Events("stage")) {
    if (s["phase"] == "finish") {
      ++finished;
      EXPECT_EQ(s["grade"], 3) << "stage " << s["index"] << " at t=" << s["t"];
    }
    EXPECT_NE(s["phase"], "fail");
  }
  EXPECT_GE(finished, 8);
  for (const auto& line : log().Lines()) EXPECT_EQ(line.level, gs::LogLevel::Info) << line.message;
  // Every level played ended as a win and was followed by the next level's scene.
  for (const auto& s : Events("state"))
    if (s["state"] == "Ended") {
      EXPECT_EQ(s["result"], "Win");
    }
  EXPECT_GT(bot.taps(), 10);
}

// The levels hold their face and body looks by name only (small stand-ins): the stage being
// played makes its own look and lets it go once its paint is done, so a look is gone by the time
// its stage has finished.
TEST_F(PlayLevel, OnlyThePlayedStageHoldsItsLook) {
  StartGame();
  content::AutoplayBot bot(engine());
  struct Held {
    std::weak_ptr<gs::Texture> look;
    const glam::GameEngine* show;
    int stage;
  };
  std::vector<Held> held;  // each look a stage was seen holding, in order
  bool bigInLevels = false;
  std::string keptTooLong;
  RunUntil(80.0, [&](gs::InputState& input, double now) {
    if (const glam::GameEngine* ge = glam::GameEngine::Instance) {
      for (const auto& level : ge->levelDetails)
        for (const auto& stage : level.stages)
          for (const auto* t : {&stage.facePaintTexture, &stage.bodyPaintTexture})
            bigInLevels = bigInLevels || (*t && (*t)->width() > 4);
      for (const Held& h : held)
        if (auto alive = h.look.lock(); alive && (h.show != ge || h.stage != ge->OnStage()))
          keptTooLong = alive->name();
      const glam::StageDetails& stage = ge->CurrentStage();
      const gs::TexturePtr& look =
          stage.facePaintTexture ? stage.facePaintTexture : stage.bodyPaintTexture;
      if (look && (held.empty() || held.back().look.lock() != look)) {
        EXPECT_EQ(look->width(), 1024) << look->name();
        held.push_back({look, ge, ge->OnStage()});
      }
    }
    return bot.Apply(input, now);
  });
  EXPECT_FALSE(bigInLevels) << "a level holds a made look";
  EXPECT_EQ(keptTooLong, "") << "a finished stage's look was still alive";
  EXPECT_GE(held.size(), 4u) << "the bot painted too few stages";
}

// The bare face is kept packed: once a level is built nobody holds it whole (a texture of it made
// now is held by this test alone), and the face paints on the very bare face unpacked.
TEST_F(PlayLevel, ABuiltLevelHoldsNoWholeBareFace) {
  StartGame();
  auto built = [] { return glam::GameEngine::Instance != nullptr; };
  ASSERT_TRUE(RunUntilTrue(built, 10.0, [](gs::InputState&, double) { return true; }));
  const glam::GameEngine& ge = *glam::GameEngine::Instance;
  ASSERT_FALSE(ge.paintableTextures.empty());
  ASSERT_NE(ge.paintableTextures[0], nullptr);
  const gs::TexturePtr bare = content::character::FaceBaseTexture();
  EXPECT_EQ(bare.use_count(), 1) << "someone else holds the whole bare face";
  const gs::TexturePtr& face = ge.paintableTextures[0]->texture();
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->pixels() == bare->pixels());
}

}  // namespace
}  // namespace scenario
