// Fractal noise at fixed columns a row at a time gives Fbm's values to the bit, whichever way the
// rows go: up one lattice row at a time (the kept corners reused), staying in a cell, jumping or
// going back; with columns a cell apart or many to a cell, and lattice cells no column falls in.
#include "content/procedural/fbm_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/procedural/pixels.h"

namespace {

TEST(FbmColumns, GivesFbmsValuesRowAfterRow) {
  struct Case {
    std::string name;
    std::uint32_t seed;
    int octaves;
    float first, step;  // the columns: first + step * i
    int count;
    std::vector<float> rows;
  };
  const std::vector<Case> cases = {
      {"many columns a cell, rows a cell apart",
       21u,
       3,
       0.005f,
       0.0098f,
       512,
       {0.05f, 1.05f, 2.05f, 3.5f, 4.9f}},
      {"columns wider than a cell, rows inside one",
       8u,
       2,
       0.15f,
       2.7f,
       64,
       {10.1f, 10.3f, 10.9f, 11.2f}},
      {"rows jumping about and going back",
       13u,
       4,
       3.0f,
       0.06f,
       200,
       {5.0f, 0.25f, 9.75f, 9.0f, 2.5f, 2.5f, 40.0f}},
      {"one column", 5u, 3, 7.3f, 0.0f, 1, {0.5f, 1.5f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> xs;
    for (int i = 0; i < c.count; ++i) xs.push_back(c.first + c.step * static_cast<float>(i));
    content::FbmColumns noise(c.seed, c.octaves, xs);
    std::vector<float> out(xs.size());
    for (float y : c.rows) {
      noise.Row(y, out);
      int differing = 0;
      for (std::size_t i = 0; i < xs.size(); ++i)
        if (out[i] != content::Fbm({xs[i], y}, c.seed, c.octaves)) ++differing;
      EXPECT_EQ(differing, 0) << "row " << y;
    }
  }
}

}  // namespace
