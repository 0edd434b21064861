// The streamer's idle life on the shipped level scenes, played by the bot: in the main view her
// head turns and her chest breathes; from the moment a stage's camera has been live for the fade
// time until it hands back, head and body sit exactly at rest, so the point under the player's
// finger (paint lands by a ray at the finger) never drifts; her own blinks give way to the show's.
// The blink timetable follows the seed and nothing else.
#include "content/scenes/streamer_idle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "content/autoplay/autoplay_bot.h"
#include "content/character/body_shape.h"
#include "content/character/character_meshes.h"
#include "game/show/game_engine.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

namespace ch = content::character;

// The live stage camera other than the main view, or -1.
int LiveStageCamera() {
  const glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return -1;
  for (std::size_t i = 0; i < ge->stageCameras.size(); ++i)
    if (i != glam::kCamMain && ge->stageCameras[i] &&
        ge->stageCameras[i]->priority() == glam::kPriorityLive)
      return static_cast<int>(i);
  return -1;
}

class StreamerIdleLife : public GameTest {};

TEST_F(StreamerIdleLife, MovesInTheMainViewAndHoldsStillForEveryStage) {
  StartGame();
  content::AutoplayBot bot(engine());
  const glm::vec3 headRest = ch::kHeadCenter - glm::vec3(0.0f, 1.47f, 0.0f);
  int liveFor = 0, lastCamera = -1;
  int stillFrames = 0, movingFrames = 0, bothLids = 0, worstBothLids = 0;
  glm::quat lastTurn(1, 0, 0, 0);
  int stagesHeld = 0;
  RunUntil(62.0, [&](gs::InputState& input, double now) {
    auto* idle = engine().FindObjectOfType<content::StreamerIdle>();
    if (idle && idle->head && idle->body && idle->face) {
      const int cam = LiveStageCamera();
      liveFor = cam >= 0 && cam == lastCamera ? liveFor + 1 : 0;
      if (cam >= 0 && liveFor == 1) ++stagesHeld;
      lastCamera = cam;
      const gs::Transform& head = idle->head->transform();
      const gs::Transform& body = idle->body->transform();
      if (cam >= 0 && liveFor * (1.0 / 60.0) > idle->fadeSeconds + 0.05) {
        ++stillFrames;
        EXPECT_EQ(head.localRotation(), glm::quat(1, 0, 0, 0)) << "t=" << now << " camera " << cam;
        EXPECT_LT(glm::distance(head.localPosition(), headRest), 1e-6f) << "t=" << now;
        EXPECT_EQ(body.localScale(), glm::vec3(1.0f)) << "t=" << now;
        EXPECT_EQ(body.localPosition(), glm::vec3(0.0f)) << "t=" << now;
      } else if (cam < 0 && head.localRotation() != lastTurn) {
        ++movingFrames;
      }
      lastTurn = head.localRotation();
      // A frame's overlap is allowed (her blink was written before the show's tween started).
      const bool both = idle->face->GetBlendShapeWeight(ch::kShapeEyesShut) > 0.5f &&
                        idle->face->GetBlendShapeWeight(ch::kShapeIdleBlink) > 0.5f;
      bothLids = both ? bothLids + 1 : 0;
      worstBothLids = std::max(worstBothLids, bothLids);
    }
    return bot.Apply(input, now);
  });
  // Face, body, lens, face and hair: the first four levels' stages all held her still.
  EXPECT_GE(stagesHeld, 5);
  EXPECT_GT(stillFrames, 600);
  EXPECT_GT(movingFrames, 300);
  EXPECT_LE(worstBothLids, 1);
}

TEST(StreamerBlinks, FollowTheSeedAloneAndComeEveryFewSeconds) {
  content::StreamerIdle a, b, other;
  a.seed = b.seed = 7;
  other.seed = 8;
  int differ = 0, blinks = 0;
  double lastStart = 0, longestGap = 0;
  bool open = true;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    double t = frame / 60.0;
    float w = a.BlinkWeightAt(t);
    ASSERT_EQ(w, b.BlinkWeightAt(t));
    ASSERT_GE(w, 0.0f);
    ASSERT_LE(w, 100.0f);
    if (w != other.BlinkWeightAt(t)) ++differ;
    if (w > 0 && open) {
      ++blinks;
      longestGap = std::max(longestGap, t - lastStart);
      lastStart = t;
    }
    open = w == 0;
  }
  EXPECT_GT(differ, 0);
  EXPECT_GE(blinks, 12);  // a minute
  EXPECT_LT(longestGap, 7.3);
}

}  // namespace
}  // namespace scenario
