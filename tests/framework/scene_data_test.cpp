// Scene references: typed and general equality, hashes, and the JSON form.
#include "framework/scenes/scene_data.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace fwtest {
namespace {

using quorvel::SceneData;
using quorvel::SceneDataBase;
using quorvel::SceneType;

// Pins what makes two scene references the same scene. A SceneData is identified by its key and
// type, a SceneDataBase by its key and name, and general equality also needs both sides to be of
// the same class. The hash codes are built from the same fields as the equality, which hashed
// containers rely on. The last test fixes the exact JSON text and reads it back.
TEST(SceneDataTest, ScenesWithTheSameKeyAndTypeAreEqualWhateverTheirName) {
  SceneData a{"k1", "Level1", SceneType::Tutorial};
  SceneData renamed{"k1", "Level1 (old name)", SceneType::Tutorial};
  EXPECT_TRUE(a.Equals(&renamed));
  EXPECT_TRUE(a == renamed);
  EXPECT_EQ(a.GetHashCode(), renamed.GetHashCode());
  EXPECT_EQ(std::hash<SceneData>{}(a), std::hash<SceneData>{}(renamed));
  // The set relies on both std::hash and ==; if either looked at the name, it would hold two
  // entries.
  std::unordered_set<SceneData> set{a, renamed};
  EXPECT_EQ(set.size(), 1u);
}

TEST(SceneDataTest, TypeAndKeyTellScenesApart) {
  SceneData a{"k1", "Level1", SceneType::Tutorial};
  SceneData otherType{"k1", "Level1", SceneType::Default};
  SceneData otherKey{"k2", "Level1", SceneType::Tutorial};
  EXPECT_FALSE(a.Equals(&otherType));
  EXPECT_FALSE(a.Equals(&otherKey));
  EXPECT_FALSE(a == otherType);
  EXPECT_FALSE(a.Equals(static_cast<const SceneData*>(nullptr)));
  EXPECT_FALSE(a.GeneralEquals(nullptr));
  EXPECT_TRUE(a.GeneralEquals(&a));
}

TEST(SceneDataTest, ABaseReferenceComparesKeyAndName) {
  SceneDataBase a{"k1", "Loading"};
  SceneDataBase same{"k1", "Loading"};
  SceneDataBase renamed{"k1", "Loading2"};
  EXPECT_TRUE(a == same);
  EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
  EXPECT_FALSE(a == renamed);
  EXPECT_FALSE(a.Equals(&renamed));
}

TEST(SceneDataTest, GeneralEqualityNeedsTheSameClass) {
  SceneDataBase base{"k1", "Level1"};
  SceneData derived{"k1", "Level1", SceneType::Default};
  EXPECT_FALSE(base == derived);
  EXPECT_FALSE(derived == base);
  EXPECT_FALSE(base.GeneralEquals(&derived));
  EXPECT_FALSE(derived.GeneralEquals(&base));
  // The base class's typed equality looks at key and name only.
  EXPECT_TRUE(base.Equals(static_cast<const SceneDataBase*>(&derived)));
}

TEST(SceneDataTest, HashesMixTheKeyWithTheNameOrTheType) {
  using quorvel::HashOf;
  // The product is taken unsigned so that a large hash wraps instead of overflowing a signed int.
  // For example, mix(2, 1) is 794 ^ 1 = 795.
  auto mix = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * 397u ^
                                     static_cast<std::uint32_t>(b));
  };
  EXPECT_EQ(HashOf(""), 0);
  EXPECT_EQ(SceneDataBase("", "").GetHashCode(), 0);
  EXPECT_EQ(SceneData("", "x", SceneType::Tutorial).GetHashCode(), 1);
  EXPECT_EQ(SceneDataBase("k", "n").GetHashCode(), mix(HashOf("k"), HashOf("n")));
  // The type goes in as its number, 1 for Tutorial, and the name "n" has no part in the result.
  EXPECT_EQ(SceneData("k", "n", SceneType::Tutorial).GetHashCode(), mix(HashOf("k"), 1));
}

TEST(SceneDataTest, JsonKeepsTheFieldOrderAndWritesTheTypeAsANumber) {
  SceneData scene{"k1", "Tutorial1", SceneType::Tutorial};
  EXPECT_EQ(quorvel::ToJson(scene).dump(),
            R"({"Guid":"k1","SceneName":"Tutorial1","SceneType":1})");
  SceneData back;
  quorvel::FromJson(quorvel::ToJson(scene), "scene", back);
  // The name needs its own check, because the == below ignores it.
  EXPECT_EQ(back.SceneName, "Tutorial1");
  EXPECT_TRUE(back == scene);
}

}  // namespace
}  // namespace fwtest
