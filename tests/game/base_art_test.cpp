// The run's once-drawn art keeps its pixels to the bit: the bare face, the HUD's avatar icons for
// every scene's accent (and the heart logo's) and the end card's ribbons, against digests of them
// drawn by the plain per-texel code, before rows shared their terms and shapes were only asked
// for the texels they reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/art/hud_art.h"
#include "content/character/character_art.h"
#include "content/procedural/packed_rows.h"
#include "content/procedural/pixels.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace {

std::uint64_t DigestOf(const std::vector<gs::Rgba8>& pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (const gs::Rgba8& p : pixels)
    for (std::uint8_t c : {p.r, p.g, p.b, p.a}) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(BaseArt, BareFaceKeepsItsPixels) {
  gs::testing::UseFreshDataFolder("game");
  const content::PackedRows& face = content::character::BareFace();
  std::vector<gs::Rgba8> pixels(static_cast<std::size_t>(face.width()) *
                                static_cast<std::size_t>(face.height()));
  face.UnpackInto(pixels);
  EXPECT_EQ(DigestOf(pixels), 0x3d972c8157f9c584ull) << std::hex << DigestOf(pixels);
}

TEST(BaseArt, AvatarIconsKeepTheirPixelsForEveryAccent) {
  gs::testing::UseFreshDataFolder("game");
  const glm::vec4 hair = content::Hex(0x7A3F2A), white = content::Hex(0xFFFFFF);
  std::map<std::string, glm::vec4> backgrounds = {{"HeartLogo", content::Hex(0xFFB3CF)}};
  for (const content::SceneLook& look : content::SceneLooks())
    backgrounds[look.name] = content::Mix(look.hudAccent, white, 0.35f);
  const std::map<std::string, std::uint64_t> expected = {
      {"HeartLogo", 0x4c502f66571a2246ull}, {"Tutorial1", 0xf445a3b960c7c9c5ull},
      {"Tutorial2", 0x180c41789f765845ull}, {"Level1", 0x42da73ba6b49c0bbull},
      {"Level2", 0x74342d2cd4ee56f2ull},    {"Level3", 0x993bf55012f62e80ull},
      {"Level4", 0x2e8371420968798dull},
  };
  for (const auto& [name, background] : backgrounds) {
    const std::uint64_t digest = DigestOf(content::art::AvatarIcon(hair, background)->pixels());
    auto it = expected.find(name);
    EXPECT_TRUE(it != expected.end() && digest == it->second)
        << name << " 0x" << std::hex << digest;
  }
}

TEST(BaseArt, RibbonsKeepTheirPixels) {
  const struct {
    std::uint32_t color;
    std::uint64_t digest;
  } cases[] = {{0xFF4F9A, 0xe5aef92ea503ceafull},
               {0x9B4DFF, 0x7d27bf295f1d34abull},
               {0x19C3A6, 0x89f5202e12d87fffull}};
  for (const auto& c : cases) {
    const std::uint64_t digest =
        DigestOf(content::art::RibbonTexture(content::Hex(c.color))->pixels());
    EXPECT_EQ(digest, c.digest) << std::hex << c.color << " 0x" << digest;
  }
}

}  // namespace
