// The shipped game through the frame loop on a real-time-like clock: uneven frame steps, and the
// app hidden for a minute in the middle of a stage. The bot still plays the levels right through,
// and the minute out of sight is no game time at all.
#include <gtest/gtest.h>

#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "platform/loop/frame_loop.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// A clock whose steps wander around 1/60 s, hidden from HIDEAT to HIDEAT + HIDDENFOR (clock
// seconds), polled until it reads UNTIL.
class WanderingClock : public gs::Backend {
 public:
  WanderingClock(double hideAt, double hiddenFor, double until)
      : _hideAt(hideAt), _showAt(hideAt + hiddenFor), _until(until) {}
  bool Start(std::string*) override { return true; }
  void PollInput(gs::InputState&, gs::BackendEvents& events) override {
    static constexpr double kSteps[] = {0.012, 0.021, 0.017, 0.015, 0.019};
    _clock += kSteps[_polls++ % 5];
    if (_clock >= _hideAt && _clock < _showAt && !_hidden) events.hidden = _hidden = true;
    if (_clock >= _showAt && _hidden) {
      _hidden = false;
      events.shown = true;
    }
    events.quit = _clock >= _until;
  }
  double Now() override { return _clock; }
  glm::ivec2 DrawableSize() override { return {540, 960}; }
  void Present(gs::Engine&) override {}
  bool ReadPixels(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }
  void Shutdown() override {}

 private:
  double _hideAt, _showAt, _until;
  double _clock = 0;
  long long _polls = 0;
  bool _hidden = false;
};

class RealClock : public GameTest {};

TEST_F(RealClock, TheBotPlaysOnAnUnevenClockAndAHiddenMinuteIsNoGameTime) {
  StartGame();
  content::AutoplayBot bot(engine());
  // Hidden at 18 s of clock, in level 2's first stage; back at 78 s; stopped at 100 s.
  WanderingClock clock(18.0, 60.0, 100.0);
  std::vector<double> fed;
  gs::FrameLoopOptions options;
  options.feed = [&](gs::InputState& input, double now) {
    fed.push_back(now);
    return bot.Apply(input, now);
  };
  gs::FrameLoop loop(clock, engine(), std::move(options));
  loop.Run();

  double longest = 0;
  for (std::size_t i = 1; i < fed.size(); ++i) longest = std::max(longest, fed[i] - fed[i - 1]);
  EXPECT_LT(longest, 0.022) << "no frame of the game saw the hidden minute";
  EXPECT_NEAR(engine().time(), 40.0, 0.1) << "100 s of clock less the hidden minute";

  int finished = 0;
  for (const auto& s : Events("stage")) {
    EXPECT_NE(s["phase"], "fail") << "stage " << s["index"] << " at t=" << s["t"];
    if (s["phase"] == "finish") {
      ++finished;
      EXPECT_EQ(s["grade"], 3) << "stage " << s["index"] << " at t=" << s["t"];
    }
  }
  EXPECT_GE(finished, 3) << "level 1's stage and both of level 2's";
  int wins = 0;
  for (const auto& s : Events("state"))
    if (s["state"] == "Ended") wins += s["result"] == "Win";
  EXPECT_GE(wins, 2);
}

}  // namespace
}  // namespace scenario
