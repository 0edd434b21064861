// Particle systems: bursts and rates, stop, lifetimes and motion, determinism, and what they
// hand to the renderer in world and UI space.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/draw_list_service.h"
#include "platform/ui/particles.h"
#include "ui_fixture.h"

namespace gs {
namespace {

using testing::Centered;
using testing::kStep;
using testing::RunFrames;

// Runs particle systems for a known number of steps and checks how many particles live, where they
// are and what they add to the draw lists. Systems are either free objects in the world, which
// yield billboards, or canvas elements, which yield UI quads. Time moves by engine frames of a
// sixtieth of a second, or by direct Simulate calls where a test needs exact motion. Settings are
// changed after the component is added but before time moves, so the first step already uses them.
class ParticleTest : public testing::UiTest {
 protected:
  // The object has no parent, so it lies outside the canvas and its system works in world space
  // unless told otherwise.
  ParticleSystem& World(const std::string& name = "fx") {
    Object& o = engine.CreateObject(name);
    auto& ps = o.AddComponent<ParticleSystem>();
    return ps;
  }
  // Collects into fresh lists without running a frame, so the result shows the particles exactly
  // as the last step left them.
  DrawLists Collect() {
    DrawLists lists;
    engine.Service<DrawListService>().Collect(lists);
    return lists;
  }
};

TEST_F(ParticleTest, BurstsFireOnceAtTheirTimesAndParticlesDieAtTheirLifetime) {
  auto& ps = World();
  ps.rateOverTime = 0;
  ps.looping = false;
  ps.duration = 1.0f;
  ps.startLifetime = {0.5f, 0.5f};
  // Each burst is a time, a count, a number of cycles and the interval between them: 30 particles
  // at 0, then 5 at 0.2 and 5 more at 0.3.
  ps.bursts = {{0.0f, 30, 1, 0.1f}, {0.2f, 5, 2, 0.1f}};
  ps.Stop();
  // The times in the comments below count from this call.
  ps.Play();
  Frame();
  EXPECT_EQ(ps.particleCount(), 30);
  RunFrames(engine, 12);  // t = 0.2167: the first cycle of the second burst
  EXPECT_EQ(ps.particleCount(), 35);
  RunFrames(engine, 6);  // t = 0.3167
  EXPECT_EQ(ps.particleCount(), 40);
  // Particles born at 0 have passed their 0.5 s, while those from 0.2 and 0.3 live on until about
  // 0.7 and 0.8, which leaves 5 + 5.
  RunFrames(engine, 15);  // t = 0.567: the first burst has died
  EXPECT_EQ(ps.particleCount(), 10);
  RunFrames(engine, 30);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());  // one loop only
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, RateOverTimeEmitsEvenlyAndStopLetsParticlesLiveOut) {
  auto& ps = World();
  ps.rateOverTime = 30;
  ps.startLifetime = {10, 10};
  // A loop emits 30 * 0.25 = 7.5 particles. Dropping the half at the end of each loop would give 4
  // * 7 = 28 after one second, outside the tolerance.
  ps.duration = 0.25f;  // loops; rate carries across loops
  RunFrames(engine, 60);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  ps.Stop();
  RunFrames(engine, 30);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  EXPECT_TRUE(ps.IsAlive());
  // Passing true also removes the living particles; the plain Stop above only ends emission.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  RunFrames(engine, 30);
  EXPECT_NEAR(ps.particleCount(), 15, 1);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndDrag) {
  auto& ps = World();
  ps.playOnAwake = false;
  ps.Stop(true);
  ps.shape = ParticleShape::Point;
  ps.shapeDirection = {1, 0, 0};
  ps.startSpeed = {2, 2};
  ps.startLifetime = {5, 5};
  ps.gravity = {0, -10, 0};
  ps.transform().SetPosition({1, 1, 1});
  ps.Emit(1);
  // Sixty steps make one second. Velocity changes before position, so the fall is 10 * (60 * 61 /
  // 2) / 3600 = 5.08 rather than 5, which the tolerance of 0.1 allows.
  for (int i = 0; i < 60; ++i) ps.Simulate(static_cast<float>(kStep));
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
  EXPECT_NEAR(p.position.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 1.0f - 5.0f, 0.1f);  // semi-implicit Euler, close to -g t^2 / 2
  ps.gravity = {0, 0, 0};
  ps.drag = 1.0f;
  // One whole second in a single step: exponential decay leaves 2 * exp(-1) = 0.74, where a linear
  // step would leave nothing.
  ps.Simulate(1.0f);
  EXPECT_NEAR(ps.particles()[0].velocity.x, 2.0f * std::exp(-1.0f), 1e-4f);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheGameGeneratorIsUntouched) {
  auto make = [&](const char* name) -> ParticleSystem& {
    auto& ps = World(name);
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 1;
    ps.startSpeed = {0, 3};
    ps.startSize = {0.1f, 0.5f};
    return ps;
  };
  // Draws from a temporary generator built from the engine's, so looking at the next number
  // doesn't use it up. The same draw at the end shows whether the particles took any.
  std::uint64_t before = Random(engine.random()).Next();
  auto& a = make("sparkles");
  // Two systems with the same name must make the same particles, and one with another name must
  // differ, though all three have the same settings.
  auto& b = make("sparkles");
  auto& c = make("hearts");
  RunFrames(engine, 30);
  // Equal, non-zero counts are asserted first because the lines below index both lists.
  ASSERT_EQ(a.particleCount(), b.particleCount());
  ASSERT_GT(a.particleCount(), 0);
  for (int i = 0; i < a.particleCount(); ++i) {
    EXPECT_EQ(a.particles()[static_cast<std::size_t>(i)].position,
              b.particles()[static_cast<std::size_t>(i)].position);
  }
  EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
  EXPECT_EQ(Random(engine.random()).Next(), before);
}

TEST_F(ParticleTest, WorldParticlesBecomeBillboardsWithColourAndSizeOverLife) {
  auto& ps = World();
  ps.rateOverTime = 0;
  ps.Stop(true);
  ps.shape = ParticleShape::Point;
  ps.startSpeed = {0, 0};
  ps.startSize = {0.4f, 0.4f};
  ps.startLifetime = {1, 1};
  ps.startColorA = ps.startColorB = {1, 0.5f, 0.5f, 1};
  // Keys are pairs of life fraction and value. Half-way through the life alpha is 0.5 and the size
  // factor 0.5, so a start size of 0.4 gives 0.2; green stays at the start colour's 0.5 because
  // white leaves it alone.
  ps.colorOverLifetime.keys = {{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}};
  ps.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
  ps.transform().SetPosition({0, 2, 0});
  ps.Emit(1);
  ps.Simulate(0.5f);
  DrawLists lists = Collect();
  ASSERT_EQ(lists.billboards.size(), 1u);
  EXPECT_EQ(lists.billboards[0].center, glm::vec3(0, 2, 0));
  EXPECT_NEAR(lists.billboards[0].color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(lists.billboards[0].color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(lists.billboards[0].size.x, 0.2f, 1e-5f);
  EXPECT_TRUE(lists.ui.empty());
  ps.gameObject().SetActive(false);
  EXPECT_TRUE(Collect().billboards.empty());
}

TEST_F(ParticleTest, UiParticlesAreQuadsInTheCanvasAndBurstAtAScreenPoint) {
  Object& o = Element("heartBurstParticle", Centered({100, 100}));
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.space = ParticleSpace::Ui;
  ps.sprite = ParticleSprite::Heart;
  ps.rateOverTime = 0;
  ps.shape = ParticleShape::Point;
  ps.startSpeed = {0, 0};
  ps.startSize = {100, 100};  // reference units: 50 px on this screen
  ps.startRotation = {90, 90};
  // The point is in screen pixels and overrides the element's own place at the centre of the
  // screen.
  ps.EmitAt({100, 200, 0}, 3);
  DrawLists lists = Collect();
  ASSERT_EQ(lists.ui.size(), 3u);
  EXPECT_TRUE(lists.billboards.empty());
  const UiQuad& q = lists.ui[0];
  EXPECT_NEAR((q.min.x + q.max.x) * 0.5f, 100.0f, 1e-3f);
  EXPECT_NEAR((q.min.y + q.max.y) * 0.5f, 200.0f, 1e-3f);
  EXPECT_NEAR(q.max.x - q.min.x, 50.0f, 1e-3f);
  // The start rotation is given in degrees, but the quad carries radians: 90 degrees is half of
  // pi.
  EXPECT_NEAR(q.rotation, 1.5707963f, 1e-4f);
  ASSERT_TRUE(q.texture);
  EXPECT_EQ(q.texture, ParticleSpriteTexture(ParticleSprite::Heart));
  // The heart texture is a heart: solid in the middle, clear in the top corners.
  EXPECT_GT(q.texture->Get(32, 28).a, 200);
  EXPECT_EQ(q.texture->Get(2, 62).a, 0);
}

TEST_F(ParticleTest, ShowingAnEffectPlaysItAndAClonedTemplateStartsAfresh) {
  auto& ps = World("spray");
  ps.gameObject().SetActive(false);
  ps.rateOverTime = 60;
  ps.startLifetime = {5, 5};
  RunFrames(engine, 10);
  EXPECT_EQ(ps.particleCount(), 0);  // hidden: no update
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  RunFrames(engine, 10);
  // About ten particles are due after ten frames at 60 per second; the loose bound leaves room for
  // how the first frames count.
  EXPECT_GT(ps.particleCount(), 5);

  Object& copy = engine.Instantiate(ps.gameObject());
  auto* clone = copy.GetComponent<ParticleSystem>();
  EXPECT_EQ(clone->rateOverTime, 60.0f);
  // The clone takes over the settings but not the living particles; one is allowed because it may
  // emit as it starts.
  EXPECT_LE(clone->particleCount(), 1);
}

}  // namespace
}  // namespace gs
