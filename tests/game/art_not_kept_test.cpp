// While a tutorial's level is built, the looks it draws and the masks it makes are not kept (it is
// not played again once won); what is kept already is still found.
#include <gtest/gtest.h>

#include <string>

#include "content/character/character_art.h"
#include "content/character/look_library.h"
#include "content/scenes/scene_look.h"

namespace {

using content::character::Chart;

TEST(ArtNotKept, NothingNewIsKeptWhileOneLives) {
  content::character::ForgetKeptLooksAndMasks();
  const glm::vec4 top = content::LookOf("Tutorial1").top;
  const std::string name = "Face:Lips-Red";
  const gs::TexturePtr bareFace = content::character::FaceBaseTexture();
  auto drawAndMask = [&] {
    const gs::TexturePtr look = content::character::LookTexture(name, top);
    content::character::StageMask(Chart::Face, "Lips", *bareFace, *look, 0.1f);
  };
  {
    content::character::ArtNotKept notKept;
    drawAndMask();
    EXPECT_EQ(content::character::KeptLookArt().count, 0u);
    EXPECT_EQ(content::character::KeptMaskArt().count, 0u);
  }
  drawAndMask();
  EXPECT_EQ(content::character::KeptLookArt().count, 1u);
  EXPECT_EQ(content::character::KeptMaskArt().count, 1u);
  // What is kept is still found while nothing new is kept.
  content::character::ArtNotKept notKept;
  drawAndMask();
  EXPECT_EQ(content::character::KeptLookArt().found, 1u);
  EXPECT_EQ(content::character::KeptMaskArt().found, 1u);
}

}  // namespace
