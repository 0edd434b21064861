// The generated art of the shipped levels keeps its pixels: every set's wall, every look the
// levels name (on the face, or on the body over a scene's top), the bare body under each top, the
// hair of each scene and the stage mask of each look are compared with fingerprints taken from
// the straightforward per-pixel drawing the quicker drawing replaced. A fingerprint holds the
// mean colour of an 8 x 8 grid of blocks over the part of the texture a look draws on (the whole
// texture for the others) and 96 pixels picked in that part; both may differ by 1 of 255.
//
// To take the fingerprints again (only when the art is meant to change):
//   GS_WRITE_ART_FINGERPRINTS=$PWD/tests/scenario/art_fingerprints.txt
//     build/test_scenario --gtest_filter='ArtFingerprint.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/art/room_art.h"
#include "content/character/character_art.h"
#include "content/character/charts.h"
#include "content/character/designs.h"
#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace scenario {
namespace {

constexpr int kGrid = 8;
constexpr int kSamples = 96;

struct Fingerprint {
  glm::ivec4 box{0};              // x0, y0, x1, y1 inclusive
  std::vector<std::uint8_t> rgb;  // kGrid * kGrid block means, then kSamples pixels
};

// A stage mask seen as the picture it stands for: white inside, black outside.
struct MaskPicture {
  const gs::TexelMask& mask;
  gs::Rgba8 Get(int x, int y) const {
    return mask.Get(x, y) ? gs::Rgba8{255, 255, 255, 255} : gs::Rgba8{0, 0, 0, 255};
  }
};

// PICTURE is a texture or anything else with its Get(x, y).
template <class Picture>
Fingerprint Take(const Picture& t, glm::ivec4 box) {
  Fingerprint f;
  f.box = box;
  const int w = box.z - box.x + 1, h = box.w - box.y + 1;
  for (int by = 0; by < kGrid; ++by)
    for (int bx = 0; bx < kGrid; ++bx) {
      const int x0 = box.x + w * bx / kGrid, x1 = box.x + w * (bx + 1) / kGrid;
      const int y0 = box.y + h * by / kGrid, y1 = box.y + h * (by + 1) / kGrid;
      std::uint64_t sum[3] = {0, 0, 0}, n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
          gs::Rgba8 p = t.Get(x, y);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
        }
      for (auto s : sum) f.rgb.push_back(static_cast<std::uint8_t>(n ? (s + n / 2) / n : 0));
    }
  std::uint32_t lcg = 12345u;
  for (int i = 0; i < kSamples; ++i) {
    lcg = lcg * 1664525u + 1013904223u;
    const int x = box.x + static_cast<int>((lcg >> 8) % static_cast<std::uint32_t>(w));
    lcg = lcg * 1664525u + 1013904223u;
    const int y = box.y + static_cast<int>((lcg >> 8) % static_cast<std::uint32_t>(h));
    gs::Rgba8 p = t.Get(x, y);
    f.rgb.insert(f.rgb.end(), {p.r, p.g, p.b});
  }
  return f;
}

glm::ivec4 Whole(const gs::Texture& t) {
  return {0, 0, t.width() - 1, t.height() - 1};
}

// The texels a look's designs draw on: the union of their boxes (and the lids when they paint
// them).
glm::ivec4 DrawnBox(const content::character::ParsedLook& look, int size) {
  using namespace content::character;
  const Chart chart = look.kind == ParsedLook::Kind::Face ? Chart::Face : Chart::Body;
  glm::ivec4 out(size, size, -1, -1);
  auto grow = [&](glm::ivec4 b) {
    out = {std::min(out.x, b.x), std::min(out.y, b.y), std::max(out.z, b.z), std::max(out.w, b.w)};
  };
  for (const LayerSpec& layer : look.layers) {
    auto d = MakeDesign(chart, layer.kind, layer.colors);
    if (!d) continue;
    grow(chart == Chart::Face ? FaceTexelBox(size, d->box) : ChestTexelBox(size, d->box));
    if (d->lids)
      for (int side = 0; side < 2; ++side) grow(LidTexelBox(size, side));
  }
  return out.z < 0 ? glm::ivec4(0, 0, size - 1, size - 1) : out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char b[3];
  for (std::uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02x", v);
    out += b;
  }
  return out;
}

// Every fingerprinted texture of the shipped content, by a name that says what it is.
std::map<std::string, Fingerprint> TakeAll() {
  using namespace content;
  std::map<std::string, Fingerprint> out;
  const auto& looks = SceneLooks();
  for (const SceneLook& look : looks) {
    out["wall/" + look.name] = Take(
        *art::WallTexture(look.set, look.wallBottom, look.wallTop, look.neon), {0, 0, 511, 1023});
    gs::TexturePtr body = character::BodyBaseTexture(look.top);
    out["body/" + look.name] = Take(*body, Whole(*body));
    gs::TexturePtr hair = character::LookTexture(look.hair, look.top);
    out["hair/" + look.name] = Take(*hair, Whole(*hair));
  }
  // Each look name once, a body look over the top of the scene its turn falls to.
  std::set<std::string> names;
  const int count = static_cast<int>(LevelAssetNames().size());
  for (int i = 0; i < count; ++i)
    for (const std::string& n : LookNamesOf(i)) names.insert(n);
  std::size_t turn = 0;
  for (const std::string& name : names) {
    auto parsed = character::ParseLook(name);
    if (!parsed || parsed->kind == character::ParsedLook::Kind::Hair) continue;
    const SceneLook& scene = looks[turn++ % looks.size()];
    const bool face = parsed->kind == character::ParsedLook::Kind::Face;
    gs::TexturePtr base =
        face ? character::FaceBaseTexture() : character::BodyBaseTexture(scene.top);
    gs::TexturePtr made = character::LookTexture(name, scene.top);
    const glm::ivec4 box = DrawnBox(*parsed, made->width());
    out["look/" + name + "@" + scene.name] = Take(*made, box);
    if (parsed->layers.empty()) continue;
    auto mask = character::StageMask(face ? character::Chart::Face : character::Chart::Body,
                                     parsed->layers.front().kind, *base, *made, 0.04f);
    Fingerprint m = Take(MaskPicture{*mask.bits}, box);
    // The counted texels, in three bytes.
    for (int shift : {16, 8, 0})
      m.rgb.push_back(static_cast<std::uint8_t>((mask.chartTexels >> shift) & 0xFF));
    out["mask/" + name + "@" + scene.name] = m;
  }
  return out;
}

std::string FingerprintFile() {
  return std::string(GS_SOURCE_RESOURCES) + "/../tests/scenario/art_fingerprints.txt";
}

TEST(ArtFingerprint, ShippedArtKeepsItsPixels) {
  gs::testing::UseFreshDataFolder("scenario");
  const auto taken = TakeAll();
  if (const char* write = std::getenv("GS_WRITE_ART_FINGERPRINTS")) {
    std::ofstream file(write);
    for (const auto& [name, f] : taken)
      file << name << ' ' << f.box.x << ' ' << f.box.y << ' ' << f.box.z << ' ' << f.box.w << ' '
           << Hex(f.rgb) << '\n';
    GTEST_SKIP() << "wrote " << taken.size() << " fingerprints to " << write;
  }
  std::ifstream file(FingerprintFile());
  ASSERT_TRUE(file) << "cannot read " << FingerprintFile();
  std::map<std::string, Fingerprint> kept;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string name, hex;
    Fingerprint f;
    in >> name >> f.box.x >> f.box.y >> f.box.z >> f.box.w >> hex;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      f.rgb.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    kept[name] = f;
  }
  ASSERT_EQ(kept.size(), taken.size()) << "the shipped art is not the art fingerprinted";
  for (const auto& [name, now] : taken) {
    SCOPED_TRACE(name);
    auto it = kept.find(name);
    ASSERT_NE(it, kept.end()) << "no fingerprint";
    const Fingerprint& was = it->second;
    ASSERT_EQ(was.box, now.box);
    ASSERT_EQ(was.rgb.size(), now.rgb.size());
    const bool mask = name.rfind("mask/", 0) == 0;
    const std::size_t colours = now.rgb.size() - (mask ? 3 : 0);
    int worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < colours; ++i) {
      int d = std::abs(int(was.rgb[i]) - int(now.rgb[i]));
      if (d > worst) worst = d, at = i;
    }
    EXPECT_LE(worst, mask ? 2 : 1)
        << "byte " << at << " (the block means come first, " << kGrid * kGrid * 3 << " bytes)";
    if (mask) {
      auto texels = [](const std::vector<std::uint8_t>& b) {
        const std::size_t n = b.size();
        return (int(b[n - 3]) << 16) | (int(b[n - 2]) << 8) | int(b[n - 1]);
      };
      // A texel whose change sits right on the mask's threshold may fall either way.
      EXPECT_NEAR(texels(now.rgb), texels(was.rgb), 1 + texels(was.rgb) / 200) << "counted texels";
    }
  }
}

}  // namespace
}  // namespace scenario
