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
#include "content/art/speaker_icon.h"
#include "content/character/character_art.h"
#include "content/procedural/packed_rows.h"
#include "content/procedural/pixels.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"
#include "tests/common/pixel_digest.h"

namespace {

std::uint64_t DigestOf(const std::vector<gs::Rgba8>& pixels) {
  return gs::testing::PixelDigest(pixels);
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

// A line is asked only for the texels near its segment: the same pixels as asking every texel of
// the canvas, for thin and wide lines, ends off the canvas and ends between texels.
TEST(BaseArt, LineDrawsWhatAskingEveryTexelDraws) {
  const struct {
    glm::vec2 a, b;
    float width;
  } cases[] = {{{10, 10}, {50, 40}, 2.5f},      {{32, 5}, {32, 60}, 1.5f},
               {{-20, 30}, {40.3f, 70.7f}, 30}, {{5.5f, 60.25f}, {60.75f, 60.25f}, 12},
               {{30, 30}, {30, 30}, 9},         {{0, 0}, {64, 64}, 64}};
  for (const auto& c : cases) {
    content::PixelCanvas line(64, 64), everywhere(64, 64);
    const glm::vec4 color = content::Hex(0xFF5C8A, 0.8f);
    line.Line(c.a, c.b, c.width, color);
    everywhere.DrawSdf({0, 0}, {64, 64}, color, [&](glm::vec2 p) {
      return content::SdSegment(p, c.a, c.b) - c.width * 0.5f;
    });
    int differ = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) differ += line.At(x, y) != everywhere.At(x, y);
    EXPECT_EQ(differ, 0) << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y << " width "
                         << c.width;
  }
}

TEST(BaseArt, HudIconsKeepTheirPixels) {
  const struct {
    const char* name;
    gs::TexturePtr (*make)();
    std::uint64_t digest;
  } cases[] = {
      {"Heart", content::art::HeartIcon, 0x82d43ea1b009584full},
      {"Eye", content::art::EyeIcon, 0xbb494e01fe7e4341ull},
      {"Coin", content::art::CoinIcon, 0x2716d488ee30c4deull},
      {"Gem", content::art::GemIcon, 0xbc12508bd6fb1d91ull},
      {"Comment", content::art::CommentIcon, 0x86f62a548468d665ull},
      {"Share", content::art::ShareIcon, 0xc8abcfb40b668891ull},
      {"Gift", content::art::GiftIcon, 0xf369db9a690f45cbull},
      {"Star", content::art::StarIcon, 0x1afdc8520d79ef3eull},
      {"Hand", content::art::HandImage, 0x1f3c25368240cc3full},
      {"Speaker", [] { return content::art::SpeakerIcon(false); }, 0xe7e59554cfd07efbull},
      {"SpeakerMuted", [] { return content::art::SpeakerIcon(true); }, 0x0b55e2c9aa3d929bull},
  };
  for (const auto& c : cases) {
    const std::uint64_t digest = DigestOf(c.make()->pixels());
    EXPECT_EQ(digest, c.digest) << c.name << " 0x" << std::hex << digest;
  }
}

}  // namespace
