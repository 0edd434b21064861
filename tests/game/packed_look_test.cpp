// Packed looks: a face or body look kept as only the part its designs draw on comes back as the
// very texture drawing it gives, for every look the shipped levels name (a rect that missed a
// corner of a design, or a lid, would lose its texels to the bare chart), and much smaller.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/level_assets.h"
#include "content/scenes/scene_look.h"
#include "tests/common/fresh_data_folder.h"

namespace {

using content::character::ParsedLook;

TEST(PackedLook, EveryShippedLookUnpacksToTheTextureDrawingItGives) {
  gs::testing::UseFreshDataFolder("game");
  const glm::vec4 top = content::LookOf("Level2").top;
  std::set<std::string> names;
  const auto assets = content::LevelAssetNames();
  for (int i = 0; i < static_cast<int>(assets.size()); ++i)
    for (const std::string& n : content::LookNamesOf(i)) names.insert(n);
  // The layer on the lids as well as one that is only on the body, and a look with no layer.
  names.insert("Face:Eyeshadow-Blue-Green+Lips-Red");
  names.insert("Face:");
  int faces = 0, bodies = 0;
  // A body chart someone holds is copied under the designs; one nobody holds is drawn there.
  for (bool chartHeld : {false, true})
    for (const std::string& name : names) {
      SCOPED_TRACE(name + (chartHeld ? " (body chart held)" : ""));
      const gs::TexturePtr chart = chartHeld ? content::character::BodyBaseTexture(top) : nullptr;
      auto parsed = content::character::ParseLook(name);
      ASSERT_TRUE(parsed);
      if (parsed->kind == ParsedLook::Kind::Hair) continue;
      (parsed->kind == ParsedLook::Kind::Face ? faces : bodies)++;
      gs::TexturePtr drawn = content::character::LookTexture(name, top);
      ASSERT_NE(drawn, nullptr);
      const auto packed = content::character::PackLook(name, top, *drawn);
      const gs::Texture expected = *drawn;
      drawn.reset();  // nobody holds it now: unpacking has to make it
      EXPECT_LT(packed.pixels.size(), expected.pixels().size() / 2);
      gs::TexturePtr unpacked = content::character::UnpackLook(packed);
      ASSERT_NE(unpacked, nullptr);
      EXPECT_EQ(unpacked->name(), name);
      ASSERT_EQ(unpacked->width(), expected.width());
      EXPECT_TRUE(unpacked->pixels() == expected.pixels());
      // Found again while held, as a drawn look is.
      EXPECT_EQ(content::character::LookTexture(name, top), unpacked);
    }
  EXPECT_GT(faces, 2 * 10);
  EXPECT_GT(bodies, 2 * 3);
}

}  // namespace
