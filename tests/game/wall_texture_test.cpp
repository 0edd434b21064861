// Every set's wall keeps its pixels, to the bit, for the colours each shipped scene paints it in:
// digests of the walls drawn texel by texel, each background formula evaluated whole at every
// texel and the props blended over the whole wall's float colours, before the walls were worked
// out a row at a time and drawn a band at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/art/room_art.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"
#include "tests/common/pixel_digest.h"

namespace {

std::uint64_t DigestOf(const gs::Texture& t) {
  return gs::testing::PixelDigest(t);
}

TEST(WallTexture, KeepsItsPixelsForEveryScene) {
  gs::testing::UseFreshDataFolder("game");
  const std::map<std::string, std::uint64_t> expected = {
      {"Tutorial1", 0x447584a574598133ull}, {"Tutorial2", 0x95e0546442904bb7ull},
      {"Level1", 0x4715ce4693988cbfull},    {"Level2", 0x8e3a81d7a76a7007ull},
      {"Level3", 0x361537cb6e8338fbull},    {"Level4", 0x12e1098dbf421164ull},
  };
  for (const content::SceneLook& look : content::SceneLooks()) {
    const std::uint64_t digest =
        DigestOf(*content::art::WallTexture(look.set, look.wallBottom, look.wallTop, look.neon));
    auto it = expected.find(look.name);
    EXPECT_TRUE(it != expected.end() && digest == it->second) << look.name;
  }
}

}  // namespace
