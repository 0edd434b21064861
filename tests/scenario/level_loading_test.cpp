// Loading a level a piece a frame: art drawn in steps is the same art, however other loads cut
// in; the shipped level scenes have their colliders' triangle trees ready before they wake, so
// playing a level builds none; and the next scene's wall is made while the end panel shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/room_art.h"
#include "content/autoplay/autoplay_bot.h"
#include "content/procedural/pixels.h"
#include "content/scenes/next_level_art.h"
#include "content/scenes/scene_look.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/mesh_bvh_cache.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

struct Wall {
  content::art::SetKind kind;
  glm::vec4 bottom, top, neon;
  gs::TexturePtr Make() const { return content::art::WallTexture(kind, bottom, top, neon); }
  bool Step() const { return content::art::DrawWallTextureStep(kind, bottom, top, neon); }
};

TEST(WallInSteps, DrawsTheSameWallAsAtOnceEvenWhenAnotherWallCutsIn) {
  using content::Hex;
  using Set = content::art::SetKind;
  const Wall a{Set::Garden, Hex(0x3A1450), Hex(0xFF7AC6), Hex(0x5CF2FF)};
  const Wall b{Set::Bedroom, Hex(0x102040), Hex(0x80C0FF), Hex(0xFF60A0)};
  const Wall c{Set::Backstage, Hex(0x402010), Hex(0xFFC080), Hex(0x60FF90)};
  // The same colours as A in another set: another wall.
  const Wall d{Set::NeonStudio, Hex(0x3A1450), Hex(0xFF7AC6), Hex(0x5CF2FF)};
  // Only the latest two walls are kept: after B and C, A is drawn anew.
  b.Make();
  c.Make();
  int steps = 0;
  for (int i = 0; i < 3; ++i, ++steps) ASSERT_FALSE(a.Step());
  // A wall asked for at once in the middle of A's steps (a load replacing another).
  gs::TexturePtr other = d.Make();
  while (!a.Step()) ++steps;
  EXPECT_GT(steps, 3) << "the wall was not spread over steps";
  std::vector<gs::Rgba8> stepped = a.Make()->pixels();
  // Every band was drawn: the wall is opaque everywhere.
  std::size_t clear = 0;
  for (const gs::Rgba8& p : stepped) clear += p.a < 255 ? 1 : 0;
  EXPECT_EQ(clear, 0u) << "texels of the wall were never drawn";
  b.Make();
  c.Make();
  gs::TexturePtr once = a.Make();
  ASSERT_EQ(once->pixels().size(), stepped.size());
  EXPECT_TRUE(once->pixels() == stepped) << "the wall drawn in steps differs from the wall at once";
  EXPECT_FALSE(other->pixels() == stepped);
}

TEST(KeptWalls, ComeBackWithTheirPixelsWhetherHeldPackedOrTheirStorageReused) {
  using content::Hex;
  using Set = content::art::SetKind;
  const Wall a{Set::Loft, Hex(0x203040), Hex(0xF0E0C0), Hex(0xFF8040)};
  const Wall b{Set::PhotoStudio, Hex(0x808890), Hex(0xF4F4F8), Hex(0x40A0FF)};
  const Wall c{Set::Garden, Hex(0x2A6A30), Hex(0x9AD0FF), Hex(0xFFB0D0)};
  // A is held (a scene shows it) while B and C are made after it; B is held by nobody, so its
  // storage may go to C, and it comes back from its packed rows.
  gs::TexturePtr heldA = a.Make();
  const std::vector<gs::Rgba8> pixelsA = heldA->pixels();
  const std::vector<gs::Rgba8> pixelsB = b.Make()->pixels();
  const std::vector<gs::Rgba8> pixelsC = c.Make()->pixels();
  EXPECT_TRUE(heldA->pixels() == pixelsA) << "a wall still shown was drawn over";
  EXPECT_EQ(a.Make(), heldA) << "a wall still shown was made again";
  EXPECT_TRUE(b.Make()->pixels() == pixelsB) << "a packed wall came back different";
  EXPECT_TRUE(c.Make()->pixels() == pixelsC);
  EXPECT_TRUE(a.Make()->pixels() == pixelsA);
}

class LevelLoading : public GameTest {};

TEST_F(LevelLoading, ShippedLevelsWakeWithTheirTriangleTreesBuilt) {
  StartGame();
  content::AutoplayBot bot(engine());
  auto& trees = engine().Service<gs::MeshBvhCache>();
  bool loading = true;
  int beforeWake = -1;    // trees built by the last frame of a load
  int atActivation = -1;  // trees built once the scene has woken
  int levelsChecked = 0;
  RunUntilTrue(
      [&] {
        const bool now = engine().scenes().IsLoading();
        const std::string active = engine().scenes().GetActiveScene().name;
        if (loading && !now && beforeWake >= 0) {
          EXPECT_EQ(trees.buildCount(), beforeWake) << "waking " << active << " built a tree";
          atActivation = trees.buildCount();
        }
        if (!loading && now && atActivation >= 0) {
          EXPECT_EQ(trees.buildCount(), atActivation) << "playing " << active << " built a tree";
          ++levelsChecked;
        }
        if (now) beforeWake = trees.buildCount();
        loading = now;
        return levelsChecked >= 4;
      },
      120.0, [&](gs::InputState& input, double now) { return bot.Apply(input, now); });
  EXPECT_GE(levelsChecked, 4);
  EXPECT_GT(trees.buildCount(), 0);
}

// The bot plays the shipped levels. When a level scene gives way to the loading screen, it has
// made the wall of the scene its panel's button loads, that wall is kept (a step on it finds it
// made), and the scene then loaded is that one.
TEST_F(LevelLoading, TheNextScenesWallIsMadeWhileTheEndPanelShows) {
  StartGame();
  content::AutoplayBot bot(engine());
  std::string prepared;  // the scene the level scene last active had made the wall of
  std::string expected;  // the level scene to come, once one has given way
  bool loading = true;
  int changes = 0;
  RunUntilTrue(
      [&] {
        const bool now = engine().scenes().IsLoading();
        auto* next = engine().FindObjectOfType<content::NextLevelArt>();
        if (!loading && now && next) {
          prepared = next->PreparedScene();
          EXPECT_FALSE(prepared.empty()) << engine().scenes().GetActiveScene().name
                                         << " gave way before it made the next wall";
          if (!prepared.empty()) {
            const content::SceneLook& look = content::LookOf(prepared);
            EXPECT_TRUE(content::art::DrawWallTextureStep(look.set, look.wallBottom, look.wallTop,
                                                          look.neon))
                << "the wall of " << prepared << " was not kept for its build";
          }
          expected = prepared;
        }
        if (loading && !now && next && !expected.empty()) {
          EXPECT_EQ(engine().scenes().GetActiveScene().name, expected);
          expected.clear();
          ++changes;
        }
        loading = now;
        return changes >= 4;
      },
      150.0, [&](gs::InputState& input, double now) { return bot.Apply(input, now); });
  EXPECT_GE(changes, 4);
}

}  // namespace
}  // namespace scenario
