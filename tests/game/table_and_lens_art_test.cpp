// The table tops and the lens prints keep their pixels, to the bit: digests of the textures as
// they were drawn texel by texel, each noise evaluated whole at every texel for every colour,
// before the shared parts of the work were worked out once.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/art/room_art.h"
#include "content/procedural/pixels.h"
#include "content/scenes/lens_art.h"
#include "game/show/enums.h"
#include "tests/common/pixel_digest.h"

namespace {

std::uint64_t DigestOf(const gs::Texture& t) {
  return gs::testing::PixelDigest(t);
}

TEST(TableAndLensArt, TheTableTopsKeepTheirPixels) {
  // The tops of the three shipped tables.
  const std::map<std::uint32_t, std::uint64_t> expected = {
      {0xFFC2DA, 0x452f8852316a310aull},
      {0xF6F2FA, 0x8642c23718db76e7ull},
      {0xBFF2E4, 0xdd22f93ccc0fa682ull},
  };
  for (const auto& [rgb, digest] : expected) {
    const std::uint64_t got = DigestOf(*content::art::TableTopTexture(content::Hex(rgb)));
    EXPECT_EQ(got, digest) << std::hex << "top 0x" << rgb << " gives 0x" << got;
  }
}

TEST(TableAndLensArt, EveryLensKeepsItsPixels) {
  const std::map<std::string, std::uint64_t> expected = {
      {"Brown", 0x64e594e11b0b8cedull},  {"Blue", 0x71620c192bd1dedcull},
      {"Grey", 0x60c16c8aa1fcb077ull},   {"Turquoise", 0xd7e7c5e50d559a1dull},
      {"Yellow", 0x0b349a6b27bac0e6ull}, {"Purple", 0xfbdace410900c8feull},
      {"Scary", 0x3a5c46e992c555ddull},
  };
  // In the order a level build asks for them.
  for (int lens : {0, 1, 2, 3, 4, 5, 6}) {
    const auto e = static_cast<glam::LensEnum>(lens);
    const std::string name(glam::NameOf(e));
    const std::uint64_t got = DigestOf(*content::lens_art::LensTexture(e));
    auto it = expected.find(name);
    EXPECT_TRUE(it != expected.end() && got == it->second)
        << name << " gives 0x" << std::hex << got;
  }
}

}  // namespace
