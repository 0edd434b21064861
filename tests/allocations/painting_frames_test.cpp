// The steady frames of a painting stage allocate nothing: the brush, the painter's stamps, the
// change counter, the coverage meter, the stage bar, the tweens and the engine's own frame work
// reuse what they set up when the stage began. Counted with the replaced operator new of
// tests/common/allocation_counter.cpp, frame by frame, while the autoplay bot paints.
#include <gtest/gtest.h>

#include <string>

#include "content/autoplay/autoplay_bot.h"
#include "game/show/game_engine.h"
#include "game/tools/brush.h"
#include "game/tools/percentage_calculator.h"
#include "platform/core/trace.h"
#include "platform/render/draw_list_service.h"
#include "platform/render/extract/frame_extract.h"
#include "tests/common/allocation_counter.h"
#include "tests/common/painting_stage.h"
#include "tests/scenario/scenario_fixture.h"

namespace {

using gs::testing::AllocationCounter;
using gs::testing::AllocationCounts;

using gs::testing::PaintingNow;

std::string Describe(const AllocationCounts& counts) {
  std::string text;
  for (std::size_t i = 0; i < counts.byPhase.size(); ++i)
    if (counts.byPhase[i] > 0)
      text += std::string(gs::FramePhaseName(static_cast<gs::FramePhase>(i))) + ": " +
              std::to_string(counts.byPhase[i]) + "; ";
  return text;
}

// Plays the first levels with the bot and hands every steady painting frame's counts to CHECK;
// AFTER, when given, runs after every frame (outside the count).
// A steady frame starts and ends inside a painting stage, half a second or more after the stage
// began (the first strokes may set up what the stage then reuses); the frames on which a stage
// ends make its events and are not steady. No trace is written, so nothing builds trace lines.
class PaintingFrames : public scenario::GameTest {
 protected:
  template <class Check>
  void PlaySteadyFrames(Check check) {
    PlaySteadyFrames(check, [](bool) {});
  }
  template <class Check, class After>
  void PlaySteadyFrames(Check check, After after) {
    StartGame();
    gs::Trace::SetListener(nullptr);
    content::AutoplayBot bot(engine());
    constexpr double kStep = 1.0 / 60.0;
    constexpr double kSettle = 0.5;
    double paintingSince = -1;
    gs::InputState input;
    while (engine().time() < 90.0) {
      engine().AdvanceClock(engine().frameCount() == 0 ? 0.0 : kStep);
      const double now = engine().time();
      const bool painting = PaintingNow();
      if (!painting) {
        paintingSince = -1;
      } else if (paintingSince < 0) {
        paintingSince = now;
        ++stages;
      }
      const bool settled = painting && now - paintingSince >= kSettle;
      // The bot's input and the whole frame that follows it.
      if (settled) AllocationCounter::StartCounting();
      bot.Apply(input, now);
      engine().RunFrame(input);
      if (!settled) {
        after(false);
        continue;
      }
      AllocationCounts counts = AllocationCounter::StopCounting();
      const bool steady = PaintingNow();  // not when the stage ended on this frame
      after(steady);
      if (!steady) continue;
      ++steadyFrames;
      check(counts);
    }
  }
  int stages = 0;
  int steadyFrames = 0;
};

TEST_F(PaintingFrames, SteadyFramesOfThePaintingStagesAllocateNothingOutsideThePaintService) {
  PlaySteadyFrames([&](const AllocationCounts& counts) {
    EXPECT_EQ(counts.total - counts.Of(gs::FramePhase::Paint), 0u)
        << "frame " << engine().frameCount() << " of painting stage " << stages << ": "
        << Describe(counts);
  });
  EXPECT_GE(stages, 2);
  EXPECT_GT(steadyFrames, 100);
}

// The paint service's step too (screen-hit input, painter, counter) keeps its buffers.
TEST_F(PaintingFrames, SteadyFramesOfThePaintingStagesAllocateNothingAtAll) {
  PlaySteadyFrames([&](const AllocationCounts& counts) {
    EXPECT_EQ(counts.total, 0u) << "frame " << engine().frameCount() << " of painting stage "
                                << stages << ": " << Describe(counts);
  });
  EXPECT_GE(stages, 2);
  EXPECT_GT(steadyFrames, 100);
}

// Reading the frame out for the renderer reuses the frame data's vectors: once a stage has
// settled, extracting its frames allocates nothing. The interface's draw lists are collected once
// before the counted extraction, so a label whose text changed this frame has already laid itself
// out; that layout's own cost is the interface's, not the extraction's.
TEST_F(PaintingFrames, ExtractingTheSteadyFramesForTheRendererAllocatesNothing) {
  gs::FrameData frame;
  gs::DrawLists interfaceFirst;
  int extracted = 0;
  PlaySteadyFrames([](const AllocationCounts&) {},
                   [&](bool steady) {
                     engine().Service<gs::DrawListService>().Collect(interfaceFirst);
                     if (steady) AllocationCounter::StartCounting();
                     gs::ExtractFrame(engine(), 540, 960, frame);
                     if (!steady) return;
                     AllocationCounts counts = AllocationCounter::StopCounting();
                     ++extracted;
                     EXPECT_EQ(counts.total, 0u)
                         << "frame " << engine().frameCount() << " of painting stage " << stages;
                     EXPECT_FALSE(frame.meshes.empty());
                     EXPECT_EQ(frame.lists.ui.size(), interfaceFirst.ui.size());
                   });
  EXPECT_GT(extracted, 100);
}

}  // namespace
