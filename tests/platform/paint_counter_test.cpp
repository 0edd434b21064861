// Change counters: the incremental count against full recounts, threshold and mask, the
// reference, changes behind the painter's back, and the counter's lifetime on a paint target.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "paint_fixture.h"
#include "platform/core/log.h"

namespace gs {
namespace {
using namespace paint_test;
using testing::LoadSceneNow;
using testing::RunFrames;

// A mask of a few discs in UV space (red = counted).
TexturePtr DiscMask(int size, std::uint32_t seed) {
  auto mask = std::make_shared<Texture>("mask", size, size, Rgba8{0, 0, 0, 255});
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(0.1f, 0.9f), radius(0.05f, 0.2f);
  for (int d = 0; d < 5; ++d) {
    glm::vec2 c(at(rng), at(rng));
    float r = radius(rng);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (glm::length(TexelUv(x, y, size) - c) < r) mask->Set(x, y, Rgba8{255, 255, 255, 255});
  }
  return mask;
}

// Many random strokes of every kind over a sphere: after each, the incremental count equals a
// count from scratch, for counters with and without mask and with a given reference.
TEST(ChangeCounterTest, IncrementalCountEqualsAFullRecountAfterRandomStrokes) {
  Engine engine;
  Surface ball;
  SpherePainter* painter = nullptr;
  ChangeCounter* plain = nullptr;
  ChangeCounter* masked = nullptr;
  ChangeCounter* againstDesign = nullptr;
  const int size = 128;
  auto design = std::make_shared<Texture>("design", 64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      design->Set(x, y,
                  ((x / 8 + y / 8) % 2) ? Rgba8{240, 20, 90, 255} : Rgba8{250, 250, 240, 255});
  LoadSceneNow(engine, [&] {
    ball = AddSurface(engine, "Ball", MakeSphere(0.5f, 64, 32), size, 0, Rgba8{230, 190, 170, 255});
    painter = &AddPainter(engine, 0.1f);
    auto& target = engine.CreateObject("target");
    plain = &target.AddComponent<ChangeCounter>(ball.paintable);
    masked = &target.AddComponent<ChangeCounter>(ball.paintable);
    masked->mask = DiscMask(64, 3);
    masked->threshold = 0.25f;
    againstDesign = &target.AddComponent<ChangeCounter>(ball.paintable);
    againstDesign->reference = design;
    againstDesign->threshold = 0.05f;
  });
  ASSERT_EQ(plain->count(), 0);
  ASSERT_GT(masked->total(), 0);
  EXPECT_LT(masked->total(), size * size);
  EXPECT_EQ(againstDesign->count(), againstDesign->FullCount());
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int stroke = 0; stroke < 150; ++stroke) {
    painter->radius = 0.02f + 0.2f * unit(rng);
    painter->opacity = unit(rng);
    painter->hardness = unit(rng);
    painter->scale = unit(rng) < 0.5f ? glm::vec3(1) : glm::vec3(1, 1, 10);
    painter->color = {unit(rng), unit(rng), unit(rng), 1};
    painter->blendMode = {unit(rng) < 0.5f ? BlendModeKind::Alpha : BlendModeKind::Texture, design};
    glm::vec3 from = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) - 0.5f) * 0.5f;
    glm::vec3 to =
        glm::normalize(from + (glm::vec3(unit(rng), unit(rng), unit(rng)) - 0.5f)) * 0.5f;
    painter->PaintLine(from, to, -from, -to, {0, 1, 0}, 0.5f);
    ASSERT_EQ(plain->count(), plain->FullCount()) << "stroke " << stroke;
    ASSERT_EQ(masked->count(), masked->FullCount()) << "stroke " << stroke;
    ASSERT_EQ(againstDesign->count(), againstDesign->FullCount()) << "stroke " << stroke;
    if (stroke % 10 == 0) RunFrames(engine, 1);
  }
  EXPECT_GT(plain->count(), size * size / 4);
  EXPECT_GT(masked->count(), 0);
  EXPECT_LT(masked->count(), plain->count());
}

// A mask given as bits counts exactly what the same mask drawn as a texture counts, at the
// texture's own size and at another size (looked up by UV), through random strokes; and the
// bits are taken from red >= 128 only.
TEST(ChangeCounterTest, AMaskGivenAsBitsCountsLikeTheSameMaskAsATexture) {
  Engine engine;
  Surface ball;
  SpherePainter* painter = nullptr;
  const int size = 128;
  const int maskSizes[] = {size, 48};
  std::vector<std::pair<ChangeCounter*, ChangeCounter*>> pairs;  // texture, bits
  LoadSceneNow(engine, [&] {
    ball = AddSurface(engine, "Ball", MakeSphere(0.5f, 64, 32), size, 0, Rgba8{230, 190, 170, 255});
    painter = &AddPainter(engine, 0.1f);
    auto& target = engine.CreateObject("target");
    for (int maskSize : maskSizes) {
      TexturePtr drawn = DiscMask(maskSize, 5);
      auto& byTexture = target.AddComponent<ChangeCounter>(ball.paintable);
      byTexture.mask = drawn;
      auto& byBits = target.AddComponent<ChangeCounter>(ball.paintable);
      byBits.maskBits = std::make_shared<const TexelMask>(TexelMask::FromTexture(*drawn));
      pairs.emplace_back(&byTexture, &byBits);
    }
  });
  for (auto [byTexture, byBits] : pairs) {
    ASSERT_GT(byTexture->total(), 0);
    EXPECT_LT(byTexture->total(), size * size);
    EXPECT_EQ(byBits->total(), byTexture->total());
  }
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int stroke = 0; stroke < 40; ++stroke) {
    painter->radius = 0.05f + 0.2f * unit(rng);
    painter->color = {unit(rng), unit(rng), unit(rng), 1};
    glm::vec3 from = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) - 0.5f) * 0.5f;
    glm::vec3 to =
        glm::normalize(from + (glm::vec3(unit(rng), unit(rng), unit(rng)) - 0.5f)) * 0.5f;
    painter->PaintLine(from, to, -from, -to, {0, 1, 0}, 0.5f);
    for (auto [byTexture, byBits] : pairs) {
      ASSERT_EQ(byBits->count(), byTexture->count()) << "stroke " << stroke;
      ASSERT_EQ(byBits->count(), byBits->FullCount()) << "stroke " << stroke;
    }
  }
  EXPECT_GT(pairs[0].second->count(), 0);

  Texture edge("edge", 3, 1, Rgba8{0, 0, 0, 255});
  edge.Set(1, 0, Rgba8{127, 255, 255, 255});
  edge.Set(2, 0, Rgba8{128, 0, 0, 255});
  TexelMask bits = TexelMask::FromTexture(edge);
  EXPECT_FALSE(bits.Get(0, 0));
  EXPECT_FALSE(bits.Get(1, 0)) << "only red decides";
  EXPECT_TRUE(bits.Get(2, 0));
  EXPECT_EQ(bits.count(), 1);
}

// Every way of giving the mask and the reference, through random stamps of every size (the
// largest ones take the recount shortcut): count() follows FullCount() and a count done here
// texel by texel, nearest texel by UV for masks and references of another size.
TEST(ChangeCounterTest, EveryMaskAndReferenceKindCountsLikeATexelByTexelCount) {
  constexpr int kSize = 96;
  enum class MaskKind { None, Bits, BitsOtherSize, Texture, TextureOtherSize };
  struct Case {
    const char* name;
    MaskKind mask;
    int referenceSize;  // 0: the snapshot
    float threshold;
  };
  const Case cases[] = {
      {"no mask, snapshot", MaskKind::None, 0, 0.1f},
      {"bits, snapshot", MaskKind::Bits, 0, 0.1f},
      {"bits of another size, snapshot", MaskKind::BitsOtherSize, 0, 0.3f},
      {"texture, snapshot", MaskKind::Texture, 0, 0.1f},
      {"texture of another size, snapshot", MaskKind::TextureOtherSize, 0, 0.05f},
      {"no mask, reference", MaskKind::None, kSize, 0.1f},
      {"bits, reference of another size", MaskKind::Bits, 40, 0.2f},
      {"texture of another size, reference", MaskKind::TextureOtherSize, kSize, 0.1f},
  };
  const auto nearest = [](int i, int count, int size) {
    return std::min(size - 1,
                    static_cast<int>((static_cast<float>(i) + 0.5f) * static_cast<float>(size) /
                                     static_cast<float>(count)));
  };
  const auto sample = [&](const Texture& t, int x, int y) {
    return t.Get(nearest(x, kSize, t.width()), nearest(y, kSize, t.height()));
  };
  const auto pattern = [](int size, std::uint32_t seed) {
    auto t = std::make_shared<Texture>("pattern", size, size);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        t->Set(x, y,
               Rgba8{std::uint8_t(channel(rng)), std::uint8_t(channel(rng)),
                     std::uint8_t(channel(rng)), 255});
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Surface ball;
    SpherePainter* painter = nullptr;
    ChangeCounter* counter = nullptr;
    std::vector<Rgba8> snapshot;
    const int maskSize =
        c.mask == MaskKind::BitsOtherSize || c.mask == MaskKind::TextureOtherSize ? 56 : kSize;
    TexturePtr drawn = DiscMask(maskSize, 9);
    TexturePtr reference = c.referenceSize > 0 ? pattern(c.referenceSize, 4) : nullptr;
    LoadSceneNow(engine, [&] {
      ball = AddSurface(engine, "Ball", MakeSphere(0.5f, 64, 32), kSize, 0);
      ball.original->pixels() = pattern(kSize, 2)->pixels();
      painter = &AddPainter(engine, 0.1f);
      counter = &engine.CreateObject("target").AddComponent<ChangeCounter>(ball.paintable);
      counter->threshold = c.threshold;
      counter->reference = reference;
      if (c.mask == MaskKind::Bits || c.mask == MaskKind::BitsOtherSize)
        counter->maskBits = std::make_shared<const TexelMask>(TexelMask::FromTexture(*drawn));
      if (c.mask == MaskKind::Texture || c.mask == MaskKind::TextureOtherSize)
        counter->mask = drawn;
    });
    RunFrames(engine, 1);
    snapshot = ball.texture().pixels();  // nothing painted yet: what the counter took
    ASSERT_EQ(snapshot, ball.original->pixels());
    const int limit = static_cast<int>(std::floor(c.threshold * 255.0f));
    Texture snapshotTexture("snapshot", kSize, kSize);
    snapshotTexture.pixels() = snapshot;
    const auto byHand = [&](int& total) {
      int n = 0;
      total = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          if (c.mask != MaskKind::None && sample(*drawn, x, y).r < 128) continue;
          ++total;
          const Rgba8 r = reference ? sample(*reference, x, y) : snapshotTexture.Get(x, y);
          const Rgba8 now = ball.texture().Get(x, y);
          const int d =
              std::max({std::abs(now.r - r.r), std::abs(now.g - r.g), std::abs(now.b - r.b)});
          n += d > limit;
        }
      return n;
    };
    int total = 0;
    ASSERT_EQ(counter->count(), byHand(total));
    EXPECT_EQ(counter->total(), total);
    if (c.mask != MaskKind::None) {
      EXPECT_LT(total, kSize * kSize);
    }
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int stamp = 0; stamp < 60; ++stamp) {
      painter->radius = stamp % 15 == 14 ? 0.8f : 0.02f + 0.15f * unit(rng);
      painter->opacity = unit(rng);
      painter->color = {unit(rng), unit(rng), unit(rng), 1};
      const glm::vec3 at = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) - 0.5f) * 0.5f;
      painter->PaintAt(at, -at);
      ASSERT_EQ(counter->count(), counter->FullCount()) << "stamp " << stamp;
      ASSERT_EQ(counter->count(), byHand(total)) << "stamp " << stamp;
    }
    EXPECT_GT(counter->count(), 0);
  }
}

class PlaneCounterTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 32;
  void SetUp() override {
    LoadSceneNow(engine, [this] {
      plane = AddSurface(engine, "Face", MakePlane(), kSize, 0, Rgba8{200, 200, 200, 255});
      painter = &AddPainter(engine, 2.0f);  // covers the whole plane
      counter = &engine.CreateObject("target").AddComponent<ChangeCounter>(plane.paintable);
    });
  }
  Engine engine;
  Surface plane;
  SpherePainter* painter = nullptr;
  ChangeCounter* counter = nullptr;
};

TEST_F(PlaneCounterTest, ATexelCountsOnlyWhenItMovedMoreThanTheThreshold) {
  // threshold 0.1: a change of 25 of 255 is not more than it, 26 is.
  counter->threshold = 0.1f;
  RunFrames(engine, 1);
  struct Case {
    std::uint8_t grey;
    int expected;
  };
  for (Case c : {Case{175, 0}, Case{174, kSize * kSize}, Case{225, 0}, Case{226, kSize * kSize},
                 Case{200, 0}}) {
    float v = c.grey / 255.0f;
    painter->color = {v, v, v, 1};
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(plane.texture().Get(5, 5).r, c.grey);
    EXPECT_EQ(counter->count(), c.expected) << int(c.grey);
  }
  // Only red, green and blue count: a change of alpha alone is no change.
  painter->color = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 0.0f};
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(plane.texture().Get(5, 5).a, 0);
  EXPECT_EQ(counter->count(), 0);
}

TEST_F(PlaneCounterTest, TheCountFollowsChangesMadeBehindThePaintersBackAndNewSettings) {
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(counter->count(), kSize * kSize);
  // Someone writes into the texture directly: the next paint step counts afresh.
  plane.texture().Fill(Rgba8{200, 200, 200, 255});
  plane.texture().Set(3, 3, Rgba8{0, 0, 0, 255});
  RunFrames(engine, 1);
  EXPECT_EQ(counter->count(), 1);
  // A mask set later, and a different threshold, take effect at the next paint step.
  auto mask = std::make_shared<Texture>("mask", kSize, kSize, Rgba8{0, 0, 0, 255});
  for (int x = 0; x < kSize; ++x) mask->Set(x, 3, kWhite);
  counter->mask = mask;
  RunFrames(engine, 1);
  EXPECT_EQ(counter->total(), kSize);
  EXPECT_EQ(counter->count(), 1);
  counter->threshold = 0.9f;  // 200 -> 0 is a change of 0.78
  RunFrames(engine, 1);
  EXPECT_EQ(counter->count(), 0);
  // The slot gets a new texture: it is painted on a copy, and counted against the snapshot.
  counter->threshold = 0.1f;
  counter->mask = nullptr;
  plane.renderer->materials[0]->mainTexture =
      std::make_shared<Texture>("new", 16, 16, Rgba8{0, 0, 255, 255});
  RunFrames(engine, 1);
  EXPECT_EQ(plane.texture().width(), 16);
  EXPECT_EQ(counter->count(), 16 * 16);
  EXPECT_EQ(counter->FullCount(), counter->count());
}

// A counter that wakes with mask bits holds its snapshot only inside them: the count is the
// same, it holds a small share of a whole snapshot, and a wider mask given later counts the new
// texels against the texture as it was when that mask came, the old ones against the snapshot.
TEST(ChangeCounterMaskedSnapshotTest, ACounterWokenWithBitsKeepsTheSnapshotInsideThem) {
  constexpr int kSize = 32;
  Engine engine;
  Surface plane;
  SpherePainter* painter = nullptr;
  ChangeCounter* counter = nullptr;
  TexelMask row(kSize, kSize);
  for (int x = 0; x < kSize; ++x) row.Set(x, 3, true);
  LoadSceneNow(engine, [&] {
    plane = AddSurface(engine, "Face", MakePlane(), kSize, 0, Rgba8{200, 200, 200, 255});
    painter = &AddPainter(engine, 2.0f);  // covers the whole plane
    counter = &engine.CreateObject("target").AddComponent<ChangeCounter>(plane.paintable);
    counter->maskBits = std::make_shared<const TexelMask>(row);
  });
  RunFrames(engine, 1);
  EXPECT_EQ(counter->total(), kSize);
  EXPECT_LT(counter->memoryBytes(), static_cast<std::size_t>(kSize * kSize));
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(counter->count(), kSize);
  // Everything is painted; then the mask widens to rows 3 and 4.
  TexelMask rows = row;
  for (int x = 0; x < kSize; ++x) rows.Set(x, 4, true);
  counter->maskBits = std::make_shared<const TexelMask>(rows);
  RunFrames(engine, 1);
  EXPECT_EQ(counter->total(), 2 * kSize);
  EXPECT_EQ(counter->count(), kSize);  // row 3 against the snapshot, row 4 against now
  // Back to the first bits: the snapshot is still there for them.
  counter->maskBits = std::make_shared<const TexelMask>(row);
  plane.texture().Fill(Rgba8{200, 200, 200, 255});
  RunFrames(engine, 1);
  EXPECT_EQ(counter->count(), 0);
  plane.texture().Set(5, 3, Rgba8{0, 0, 0, 255});
  RunFrames(engine, 1);
  EXPECT_EQ(counter->count(), 1);
}

TEST(ChangeCounterLifetimeTest, ACounterOnAPaintTargetCountsFromItsCreationAndDiesWithIt) {
  Engine engine;
  Surface face;
  SpherePainter* painter = nullptr;
  Object* paintLine = nullptr;
  LoadSceneNow(engine, [&] {
    face = AddSurface(engine, "Face", MakePlane(), 32);
    painter = &AddPainter(engine, 0.1f);
    paintLine = &engine.CreateTemplate("paintLine");
    auto& c = paintLine->AddComponent<ChangeCounter>();
    c.paintableTexture = face.paintable;
    c.threshold = 0.2f;
  });
  // Paint before the target exists: its snapshot includes that paint.
  painter->PaintAt({-0.3f, 0, 0}, {0, 0, 1});
  Object& target = engine.Instantiate(*paintLine);
  auto* counter = target.GetComponent<ChangeCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->watched(), face.paintable);
  EXPECT_EQ(counter->count(), 0);
  painter->PaintAt({0.3f, 0, 0}, {0, 0, 1});
  int one = counter->count();
  EXPECT_GT(one, 20);
  painter->PaintAt({-0.3f, 0, 0}, {0, 0, 1});  // already black there: no change
  EXPECT_EQ(counter->count(), one);
  engine.Destroy(target);
  RunFrames(engine, 1);
  painter->PaintAt({0.0f, 0.3f, 0}, {0, 0, 1});  // no counter left to tell; no crash
  // The paintable going away first leaves a counter with its last count.
  Object& second = engine.Instantiate(*paintLine);
  auto* late = second.GetComponent<ChangeCounter>();
  engine.DestroyImmediate(*face.object);
  EXPECT_EQ(late->watched(), nullptr);
  painter->PaintAt({0, 0, 0}, {0, 0, 1});
  RunFrames(engine, 2);
  EXPECT_EQ(late->count(), 0);
}

TEST(ChangeCounterLifetimeTest, ACounterOnNothingPaintableIsAnErrorNamingTheObject) {
  struct Case {
    const char* name;
    bool broken;  // watch a paintable whose mesh has no UVs; else watch nothing
    const char* says;
  };
  for (Case c : {Case{"EmptyTarget", false, "watches no paintable texture"},
                 Case{"BadTarget", true, "not paintable"}}) {
    Engine engine;
    LogCapture log;
    ChangeCounter* counter = nullptr;
    SpherePainter* painter = nullptr;
    LoadSceneNow(engine, [&] {
      Surface s = AddSurface(engine, "Skin", MakePlane(), 8);
      if (c.broken) s.renderer->mesh->uvs.clear();
      painter = &AddPainter(engine, 1.0f);
      counter = &engine.CreateObject(c.name).AddComponent<ChangeCounter>(c.broken ? s.paintable
                                                                                  : nullptr);
    });
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("'") + c.name + "'")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << c.name;
    painter->PaintAt({0, 0, 0}, {0, 0, 1});
    RunFrames(engine, 2);
    EXPECT_EQ(counter->count(), 0);
  }
}

// The counted bits behind a masked colour's place, on the words where a slip in the shifts and
// masks shows: none, all, every other, the top bit alone, a scatter.
TEST(MaskedColoursTest, CountBitsMatchesTheStandardCount) {
  for (std::uint64_t word :
       {0x0ull, ~0x0ull, 0x5555555555555555ull, 0xAAAAAAAAAAAAAAAAull, 0x8000000000000000ull,
        0x1ull, 0x0123456789ABCDEFull, 0xFF00FF00F0F0CCCCull}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(CountBits(word), std::popcount(word));
  }
}

}  // namespace
}  // namespace gs
