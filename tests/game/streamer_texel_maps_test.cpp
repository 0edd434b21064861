// The texel maps of the streamer's own meshes: their tiles, with the real seams and triangle
// edges, pack small and unpack to their own values.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "content/character/character_art.h"
#include "content/character/character_meshes.h"
#include "platform/paint/texel_map.h"

namespace {

namespace ch = content::character;

TEST(StreamerTexelMaps, TheMapsOfTheFaceAndBodyPackSmallAndUnpackToTheirOwnValues) {
  for (const gs::MeshPtr* mesh : {&ch::FaceMesh(), &ch::BodyMesh()}) {
    SCOPED_TRACE((*mesh)->name);
    // The size of the paint textures a level gives them.
    const auto map = gs::TexelMap::Build(**mesh, {}, 1024, 1024, 2);
    ASSERT_GT(map->size(), 500'000u);
    // Plain arrays would take 12 bytes a texel (positions, normal and place); today the map
    // takes 1.7.
    EXPECT_LT(static_cast<double>(map->memoryBytes()) / static_cast<double>(map->size()), 2.0);
    // Its tiles unpacked, and packed again on their own, unpack to the same values: the
    // packing is a round trip on the tiles a real mesh makes, not only on flat ones.
    std::vector<gs::TexelMap::TilePoints> tiles(map->tiles().size());
    for (std::size_t t = 0; t < tiles.size(); ++t) map->Unpack(map->tiles()[t], tiles[t]);
    const auto again = gs::TexelMap::FromTiles(tiles);
    ASSERT_EQ(again->tiles().size(), tiles.size());
    gs::TexelMap::TilePoints out;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      const gs::TexelMap::TilePoints& in = tiles[t];
      again->Unpack(again->tiles()[t], out);
      ASSERT_EQ(out.count, in.count) << "tile " << t;
      for (std::uint32_t k = 0; k < in.count; ++k) {
        ASSERT_EQ(out.inTile[k], in.inTile[k]) << "tile " << t << " point " << k;
        ASSERT_EQ(glm::ivec3(out.qx[k], out.qy[k], out.qz[k]),
                  glm::ivec3(in.qx[k], in.qy[k], in.qz[k]))
            << "tile " << t << " point " << k;
        ASSERT_EQ(glm::ivec3(out.normal[k].x, out.normal[k].y, out.normal[k].z),
                  glm::ivec3(in.normal[k].x, in.normal[k].y, in.normal[k].z))
            << "tile " << t << " point " << k;
      }
    }
  }
}

// The maps of the shipped meshes, bit for bit: every packed bit, every tile's packing and
// places and every box as they were first packed (a build made cheaper must leave them so).
TEST(StreamerTexelMaps, TheShippedMapsPackToTheSameBits) {
  struct Case {
    const char* what;
    const gs::MeshPtr& (*mesh)();
    int size;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"face", &ch::FaceMesh, 1024, 0xc5eac5bbb77272b0u},
      {"body", &ch::BodyMesh, 1024, 0x3a4956fd8807008cu},
      {"hair", &ch::HairMesh, ch::kHairTextureSize, 0x08ff0cc25b59e672u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto map = gs::TexelMap::Build(*c.mesh(), {}, c.size, c.size, 2);
    EXPECT_EQ(map->packedDigest(), c.digest) << std::hex << map->packedDigest();
  }
}

}  // namespace
