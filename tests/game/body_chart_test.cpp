// The body chart under each scene's top and each scene's hair keep their pixels, to the bit:
// digests of them drawn before the top's plain texels were mixed four at a time and the hair's
// row values worked out once a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"
#include "tests/common/pixel_digest.h"

namespace {

std::uint64_t DigestOf(const gs::Texture& t) {
  return gs::testing::PixelDigest(t);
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

TEST(HairChart, KeepsItsPixelsForEverySceneHair) {
  gs::testing::UseFreshDataFolder("game");
  const std::map<std::string, std::uint64_t> expected = {
      {"Tutorial1", 0x5896c13b638a7713ull}, {"Tutorial2", 0xbf2700c52cf03a4cull},
      {"Level1", 0x6e18483097383402ull},    {"Level2", 0xfc802d2c9c261545ull},
      {"Level3", 0x5b4fb2ed500c7f5cull},    {"Level4", 0xc2ada2c101d7ac9full},
  };
  for (const content::SceneLook& look : content::SceneLooks()) {
    const auto hair = content::character::ParseLook(look.hair);
    ASSERT_TRUE(hair);
    const std::uint64_t digest = DigestOf(*content::character::HairTexture(hair->root, hair->tips));
    auto it = expected.find(look.name);
    EXPECT_TRUE(it != expected.end() && digest == it->second) << look.name;
  }
}

}  // namespace
