// Transform tweens: moves in world and local space, shortest-way rotations, jumps and shakes,
// and the determinism of shakes under a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/transform.h"
#include "platform/tween/tween_paths.h"
#include "tween_fixture.h"

namespace gs {
namespace {
using testing::kStep;
using testing::RunUntil;
using testing::TweenTest;

// Runs tweens on transforms and judges the whole path by sampling it in OnUpdate, then reads the
// transform again after the end. AngleBetween serves the rotation and shake tests: the absolute
// dot product makes q and -q count as the same rotation, and the cap at 1 keeps rounding from
// pushing acos out of its domain. The closing tests look at the shake path on its own and at whole
// runs of separately seeded engines.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

TEST_F(TweenTest, MovesReachTheirEndInWorldOrLocalSpace) {
  Object& parent = engine.CreateObject("parent");
  parent.transform().SetPosition(glm::vec3(10, 0, 0));
  parent.transform().SetLocalScale(glm::vec3(2));
  Transform& tr = object->transform();
  tr.SetParent(&parent, false);
  // With the parent at x = 10 and scale 2 this is world (12, 2, 2), so mixing up the two spaces
  // would end the moves elsewhere.
  tr.SetLocalPosition(glm::vec3(1, 1, 1));

  Tween::Move(tr, glm::vec3(3, 4, 5), 0.5f);
  RunUntil(engine, engine.time() + 0.5);
  EXPECT_NEAR(glm::length(tr.position() - glm::vec3(3, 4, 5)), 0.0f, 1e-5f);

  tr.SetLocalPosition(glm::vec3(1, 1, 1));
  Tween::LocalMove(tr, glm::vec3(-1, 0, 2), 0.5f);
  RunUntil(engine, engine.time() + 0.5);
  EXPECT_EQ(tr.localPosition(), glm::vec3(-1, 0, 2));

  // A relative lift of the local y and back, as a pick-and-drop does.
  tr.SetLocalPosition(glm::vec3(0.25f, 0.5f, 0.75f));
  Tween::LocalMoveY(tr, 1.0f, 0.5f).SetRelative().OnComplete([&] {
    EXPECT_EQ(tr.localPosition(), glm::vec3(0.25f, 1.5f, 0.75f));
    Tween::LocalMoveY(tr, -1.0f, 0.25f).SetRelative();
  });
  RunUntil(engine, engine.time() + 1);
  EXPECT_EQ(tr.localPosition(), glm::vec3(0.25f, 0.5f, 0.75f));

  Tween::Move(tr, glm::vec3(3.3f, 4.6f, -5.5f), 0.5f, true).OnUpdate([&] {
    glm::vec3 p = tr.position();
    EXPECT_EQ(p, glm::round(p)) << "snapping writes whole numbers";
  });
  RunUntil(engine, engine.time() + 1);
}

TEST_F(TweenTest, RotationsTakeTheShortestWay) {
  struct Case {
    glm::vec3 from, to;
    float angle;  // degrees between them the short way
    bool local;
  };
  const Case cases[] = {
      {{0, 170, 0}, {0, -170, 0}, 20, true}, {{0, -170, 0}, {0, 170, 0}, 20, false},
      {{0, 0, 0}, {90, 0, 0}, 90, true},     {{10, 350, 0}, {10, 10, 0}, 20, false},
      {{0, 0, 0}, {-90, 0, 180}, 180, true},
  };
  Transform& tr = object->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
    tr.SetLocalEulerAngles(c.from);
    const glm::quat start = tr.localRotation();
    const glm::quat end = QuatFromEuler(c.to);
    EXPECT_NEAR(AngleBetween(start, end), c.angle, 1e-2f);
    // Neither the angle from the start nor the angle to the end may exceed the short way. From 170
    // to -170 degrees that is 20, while the long way round would pass through 180.
    float widest = 0;
    Tween tw = c.local ? Tween::LocalRotate(tr, c.to, 0.5f) : Tween::Rotate(tr, c.to, 0.5f);
    tw.OnUpdate([&] {
      widest = std::max(widest, AngleBetween(start, tr.localRotation()));
      EXPECT_LE(AngleBetween(tr.localRotation(), end), c.angle + 1e-2f);
    });
    RunUntil(engine, engine.time() + 0.5);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_NEAR(widest, c.angle, 1e-2f) << "never turns further than the short way";
    EXPECT_NEAR(AngleBetween(tr.localRotation(), end), 0.0f, 1e-2f);
  }
}

TEST_F(TweenTest, JumpHopsAndLandsExactlyOnItsEnd) {
  struct Case {
    float power;
    int jumps;
  };
  Transform& tr = object->transform();
  for (Case c : {Case{0.025f, 1}, Case{2.0f, 3}, Case{1.0f, 0}}) {
    SCOPED_TRACE(c.jumps);
    tr.SetPosition(glm::vec3(0, 1, 0));
    const glm::vec3 end(3, 1, -2);
    float highest = -1;
    int landings = 0;  // frames touching the straight line between start and end, mid-flight
    Tween::Jump(tr, end, c.power, c.jumps, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
      float height = tr.position().y - 1.0f;
      highest = std::max(highest, height);
      // Start and end also lie on the line, so they are left out and only touch-downs in between
      // count.
      if (height < c.power * 0.05f && tr.position() != glm::vec3(0, 1, 0) && tr.position() != end)
        ++landings;
    });
    RunUntil(engine, engine.time() + 1.0 + kStep);
    EXPECT_EQ(tr.position(), end);
    EXPECT_NEAR(highest, c.power, c.power * 0.01f);
    // Zero jumps counts as one hop. Three hops in one second touch down at frames 20 and 40,
    // whereas a single hop meets the line only at its two ends.
    int hops = std::max(1, c.jumps);
    EXPECT_EQ(landings > 0, hops > 1) << "touches down between hops";
  }
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
  struct Case {
    bool rotation;
    glm::vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    float duration;
  };
  const Case cases[] = {
      {false, glm::vec3(0.01f), 10, 90, true, 0.25f},
      {false, glm::vec3(1, 0, 3), 20, 180, false, 1.0f},
      {true, glm::vec3(20), 10, 90, true, 0.5f},
      {true, glm::vec3(0, 0, 50), 10, 0, false, 0.5f},
  };
  Transform& tr = object->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " fadeOut " << c.fadeOut);
    tr.SetLocalPosition(glm::vec3(1, 2, 3));
    tr.SetLocalEulerAngles(glm::vec3(10, 20, 30));
    const glm::vec3 startPos = tr.localPosition();
    const glm::quat startRot = tr.localRotation();
    // The axes together can reach at most the length of the strength vector, about 0.0173 for 0.01
    // on each axis.
    const float limit = glm::length(c.strength);
    float widest = 0;
    int updates = 0;
    Tween tw = c.rotation ? Tween::ShakeRotation(tr, c.duration, c.strength, c.vibrato,
                                                 c.randomness, c.fadeOut)
                          : Tween::ShakePosition(tr, c.duration, c.strength, c.vibrato,
                                                 c.randomness, false, c.fadeOut);
    tw.OnUpdate([&] {
      ++updates;
      if (c.rotation) {
        EXPECT_EQ(tr.localPosition(), startPos);
        widest = std::max(widest, AngleBetween(startRot, tr.localRotation()));
      } else {
        glm::vec3 off = glm::abs(tr.localPosition() - startPos);
        // Each axis has its own limit, so a strength of 0 on y must leave y still, apart from
        // rounding.
        for (int a = 0; a < 3; ++a) EXPECT_LE(off[a], c.strength[a] * 1.0001f + 1e-6f);
        widest = std::max(widest, glm::length(off));
      }
    });
    RunUntil(engine, engine.time() + c.duration + 0.1);
    // One update per frame of the duration, 15 for 0.25 s, and none in the 0.1 s after the end.
    EXPECT_EQ(updates, static_cast<int>(std::lround(c.duration * 60)));
    EXPECT_LE(widest, limit * 1.001f);
    EXPECT_GT(widest, limit * 0.2f) << "it did shake";
    EXPECT_EQ(tr.localPosition(), startPos);
    EXPECT_EQ(tr.localRotation(), startRot);
  }
}

TEST(TweenShakePath, SwingsFadeOutAndAreBoundedPerAxis) {
  const glm::vec3 strength(2, 0.5f, 0);
  auto path = tween_detail::MakeShakePath(42, 1.0f, strength, 10, 90, true);
  ASSERT_EQ(path.size(), 12u) << "start, 10 swings, end";
  EXPECT_EQ(path.front(), glm::vec3(0));
  EXPECT_EQ(path.back(), glm::vec3(0));
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    // Fading takes a tenth off per swing: the first may use the full strength (10/10), the tenth
    // only 1/10.
    float fade = static_cast<float>(11 - i) / 10.0f;
    EXPECT_LE(std::abs(path[i].x), strength.x * fade + 1e-6f) << i;
    EXPECT_LE(std::abs(path[i].y), strength.y * fade + 1e-6f) << i;
    EXPECT_EQ(path[i].z, 0.0f);
  }
  // 0.01 s at 10 swings per second is a tenth of a swing, which is raised to one, giving start,
  // swing and end.
  EXPECT_EQ(tween_detail::MakeShakePath(1, 0.01f, strength, 10, 90, true).size(), 3u)
      << "at least one swing";
  // With no randomness each swing reverses the one before.
  auto straight = tween_detail::MakeShakePath(7, 0.4f, glm::vec3(1), 10, 0, false);
  // 0.4 s gives four swings, points 1 to 4. Beginning at 2 keeps the start out of the comparison,
  // as a zero vector has no direction to normalise.
  for (std::size_t i = 2; i + 1 < straight.size(); ++i)
    EXPECT_NEAR(glm::dot(glm::normalize(straight[i]), glm::normalize(straight[i - 1])), -1.0f,
                1e-4f);
}

// Each call builds its own engine, so only the seed differs between runs. Both shakes last 0.5 s
// and 40 frames outlast them, so the list holds every position and angle they produce.
std::vector<glm::vec3> ShakeRun(std::uint64_t seed) {
  Engine engine(EngineConfig{.seed = seed});
  Object& o = engine.CreateObject("shaken");
  std::vector<glm::vec3> out;
  Tween::ShakePosition(o.transform(), 0.5f, 1.0f).OnUpdate([&] {
    out.push_back(o.transform().localPosition());
  });
  Tween::ShakeRotation(o.transform(), 0.5f, 45.0f).OnUpdate([&] {
    out.push_back(o.transform().localEulerAngles());
  });
  for (int i = 0; i < 40; ++i) engine.Frame({}, 1.0 / 60);
  return out;
}

TEST(TweenShake, SameSeedSameShakeOtherSeedAnotherShake) {
  auto a = ShakeRun(5);
  auto b = ShakeRun(5);
  auto c = ShakeRun(6);
  // Each of the two shakes gives 31 updates: one at elapsed 0, in the new engine's first frame,
  // and 30 steps of 1/60 s.
  ASSERT_EQ(a.size(), 62u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace gs
