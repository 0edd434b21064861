// The body chart under each scene's top keeps its pixels, to the bit: digests of the charts drawn
// before the plain texels of the top had their fabric's steps to black worked out once a chart.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/character/character_art.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace {

std::uint64_t DigestOf(const gs::Texture& t) {
  std::uint64_t h = 1469598103934665603ull;
  for (const gs::Rgba8& p : t.pixels())
    for (std::uint8_t c : {p.r, p.g, p.b, p.a}) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(BodyChart, KeepsItsPixelsUnderEverySceneTop) {
  gs::testing::UseFreshDataFolder("game");
  const std::map<std::string, std::uint64_t> expected = {
      {"Tutorial1", 0xe687df2fb3a41388ull}, {"Tutorial2", 0x30cfc38a6ac305b5ull},
      {"Level1", 0x21b870de72eeda6dull},    {"Level2", 0xce73f726bda13466ull},
      {"Level3", 0xce22646c83626829ull},    {"Level4", 0xe3842bc950925b9dull},
  };
  for (const content::SceneLook& look : content::SceneLooks()) {
    const std::uint64_t digest = DigestOf(*content::character::BodyBaseTexture(look.top));
    auto it = expected.find(look.name);
    EXPECT_TRUE(it != expected.end() && digest == it->second) << look.name;
  }
}

}  // namespace
