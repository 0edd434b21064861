// Every look the shipped levels name keeps its exact pixels, and each stage mask its exact bits:
// the looks (drawn, then found kept), the body charts under each scene's top, the masks of their
// stages and the bare charts' packed rows are compared with digests of every byte taken from the
// drawing the quicker drawing replaced. The art fingerprints allow a step of 1 in 255 and sample;
// these allow nothing.
//
// To print the digests again (only when the art is meant to change):
//   GS_PRINT_LOOK_DIGESTS=1 build/test_game --gtest_filter='LookDigest.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace {

using content::character::Chart;
using content::character::ParsedLook;

// FNV-1a over bytes, carried on from H.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

std::uint64_t DigestOf(const gs::Texture& t) {
  return Fnv(t.pixels().data(), t.pixels().size() * sizeof(gs::Rgba8));
}

std::uint64_t DigestOf(const content::character::DesignMask& mask) {
  const auto words = mask.bits->words();
  return Fnv(&mask.chartTexels, sizeof mask.chartTexels,
             Fnv(words.data(), words.size() * sizeof(words[0])));
}

std::uint64_t DigestOf(const content::PackedRows& packed) {
  std::vector<gs::Rgba8> pixels;
  packed.UnpackInto(pixels);
  const std::uint64_t bytes = packed.memoryBytes();
  return Fnv(&bytes, sizeof bytes, Fnv(pixels.data(), pixels.size() * sizeof(gs::Rgba8)));
}

// Every digest, by a name that says what it is.
std::map<std::string, std::uint64_t> TakeAll() {
  using namespace content;
  std::map<std::string, std::uint64_t> out;
  out["packed/face"] = DigestOf(character::BareFace());
  out["packed/body"] = DigestOf(character::BareBody());
  std::set<std::string> names;
  for (int i = 0; i < static_cast<int>(LevelAssetNames().size()); ++i)
    for (const std::string& n : LookNamesOf(i)) names.insert(n);
  const gs::TexturePtr bareFace = character::FaceBaseTexture();
  for (const char* scene : {"Level2", "Level5"}) {
    const glm::vec4 top = LookOf(scene).top;
    const gs::TexturePtr body = character::BodyBaseTexture(top);
    out[std::string("body@") + scene] = DigestOf(*body);
    for (const std::string& name : names) {
      const ParsedLook parsed = *character::ParseLook(name);
      if (parsed.kind == ParsedLook::Kind::Hair) continue;
      const bool face = parsed.kind == ParsedLook::Kind::Face;
      character::ForgetKeptLooksAndMasks();
      const gs::Texture drawn = *character::LookTexture(name, top);
      const std::string at = name + "@" + scene;
      out["look/" + at] = DigestOf(drawn);
      // Nobody holds the drawn one now: this one is laid from what was kept.
      out["kept/" + at] = DigestOf(*character::LookTexture(name, top));
      const gs::Texture& before = face ? *bareFace : *body;
      const Chart chart = face ? Chart::Face : Chart::Body;
      // Every layer's mask, over the bare chart and over a chart that differs little from it.
      for (const auto& layer : parsed.layers) {
        out["mask/" + layer.kind + "/" + at] =
            DigestOf(character::StageMask(chart, layer.kind, before, drawn, 0.04f));
        out["mask-wide/" + layer.kind + "/" + at] =
            DigestOf(character::StageMask(chart, layer.kind, before, drawn, 0.3f));
      }
    }
  }
  return out;
}

// The digests taken from the drawing before it was made quicker.
const std::map<std::string, std::uint64_t>& Expected() {
  static const std::map<std::string, std::uint64_t> expected = {
#include "tests/game/look_digests.inc"
  };
  return expected;
}

TEST(LookDigest, EveryShippedLookAndMaskKeepsItsBytes) {
  gs::testing::UseFreshDataFolder("game");
  const auto digests = TakeAll();
  if (std::getenv("GS_PRINT_LOOK_DIGESTS")) {
    for (const auto& [name, digest] : digests)
      std::printf("{\"%s\", 0x%016llxull},\n", name.c_str(),
                  static_cast<unsigned long long>(digest));
  }
  ASSERT_EQ(digests.size(), Expected().size());
  for (const auto& [name, digest] : digests) {
    SCOPED_TRACE(name);
    auto it = Expected().find(name);
    ASSERT_NE(it, Expected().end());
    EXPECT_EQ(digest, it->second);
  }
}

}  // namespace
