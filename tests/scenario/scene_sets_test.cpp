// Every level scene the game ships, on the real game: it builds with its own set (the wall, the
// light, the camera's clear colour and the hair it starts with), and the autoplay bot plays a
// stage of it to the end with nothing wrong in the log. Also: the catalogue lists exactly these
// scenes, and no two ordinary scenes share a set or a hair.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/autoplay/autoplay_bot.h"
#include "content/character/look_library.h"
#include "content/scenes/level_scene.h"
#include "content/scenes/scene_look.h"
#include "framework/scenes/scene_data_container.h"
#include "game/show/game_engine.h"
#include "platform/core/camera.h"
#include "platform/core/scene_manager.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_light.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

class EveryScene : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryScene, BuildsItsOwnSetAndTheBotPlaysAStage) {
  const std::string name = GetParam();
  const content::SceneLook& look = content::LookOf(name);
  ASSERT_EQ(look.name, name) << "the scene has no look of its own";
  StartGame();
  content::AutoplayBot bot(engine());
  auto play = [&](gs::InputState& input, double now) { return bot.Apply(input, now); };
  // The splash's level first, then this scene in its place.
  ASSERT_TRUE(RunUntilTrue([] { return glam::GameEngine::Instance != nullptr; }, 10.0, play));
  ASSERT_TRUE(engine().scenes().LoadScene(name));
  ASSERT_TRUE(RunUntilTrue(
      [&] { return engine().scenes().GetActiveScene().name == name && glam::GameEngine::Instance; },
      5.0, play));
  glam::GameEngine& ge = *glam::GameEngine::Instance;

  // The set: its light, its clear colour, its wall; the hair of the scene (level 1 is no level
  // that brings its own hair).
  const auto* light = engine().FindObjectOfType<gs::SceneLight>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->lightColor, look.light.color);
  EXPECT_EQ(light->skyColor, look.light.sky);
  ASSERT_NE(gs::Camera::main(), nullptr);
  EXPECT_EQ(gs::Camera::main()->backgroundColor, look.clear);
  ASSERT_NE(engine().Find("wall"), nullptr);
  ASSERT_NE(ge.hairRenderer, nullptr);
  const gs::TexturePtr hair = ge.hairRenderer->material()->mainTexture;
  ASSERT_NE(hair, nullptr);
  EXPECT_TRUE(hair->pixels() == content::character::LookTexture(look.hair, look.top)->pixels())
      << "the hair is not the scene's " << look.hair;

  // The bot plays the first stage of the level to its end.
  const std::size_t stagesBefore = Events("stage").size();
  auto finished = [&] {
    auto stages = Events("stage");
    for (std::size_t i = stagesBefore; i < stages.size(); ++i)
      if (stages[i]["phase"] == "finish") return true;
    return false;
  };
  ASSERT_TRUE(RunUntilTrue(finished, 60.0, play)) << "no stage of " << name << " was finished";
  auto stages = Events("stage");
  for (std::size_t i = stagesBefore; i < stages.size(); ++i) {
    EXPECT_NE(stages[i]["phase"], "fail");
    if (stages[i]["phase"] == "finish") {
      EXPECT_EQ(stages[i]["grade"], 3);
    }
  }
  EXPECT_EQ(log().Count(gs::LogLevel::Warning) + log().Count(gs::LogLevel::Error), 0)
      << (log().Lines().empty() ? "" : log().Lines().back().message);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, EveryScene, ::testing::ValuesIn(content::LevelSceneNames()),
                         [](const auto& info) { return info.param; });

class SceneSets : public GameTest {};

TEST_F(SceneSets, TheCatalogueListsEveryLevelSceneAndEachOrdinaryOneLooksItsOwn) {
  const auto* catalogue = quorvel::SceneDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  std::vector<std::string> listed;
  int tutorials = 0;
  for (const auto& scene : catalogue->Scenes) {
    listed.push_back(scene.SceneName);
    tutorials += scene.SceneType == quorvel::SceneType::Tutorial ? 1 : 0;
  }
  EXPECT_EQ(listed, content::LevelSceneNames()) << "the catalogue and the scenes built differ";
  EXPECT_EQ(tutorials, 2);
  std::set<content::art::SetKind> sets;
  std::set<std::string> hairs;
  for (const content::SceneLook& look : content::SceneLooks()) {
    EXPECT_TRUE(hairs.insert(look.hair).second) << look.name << " repeats the hair " << look.hair;
    EXPECT_TRUE(content::character::ParseLook(look.hair)) << look.name << ": " << look.hair;
    if (look.name.starts_with("Level")) {
      EXPECT_TRUE(sets.insert(look.set).second) << look.name << " repeats another scene's set";
    }
  }
  EXPECT_GE(sets.size(), 4u);
}

}  // namespace
}  // namespace scenario
