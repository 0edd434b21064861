// The publisher's game-progression events in the shipped game: the splash places the analytics
// handler, which stays for the whole run, so a won level and a lost level each reach both the
// trace and analytics.jsonl in the data folder, in the order the publisher expects.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_bot.h"
#include "framework/orvanta_sdk_handler.h"
#include "platform/core/object.h"
#include "platform/services/app_settings.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

class ShippedAnalytics : public GameTest {
 protected:
  // "name value" for each analytics event of the trace, in order.
  std::vector<std::string> Traced() const {
    std::vector<std::string> out;
    for (const auto& e : Events("analytics"))
      out.push_back(e["name"].get<std::string>() + " " + e["value"].dump());
    return out;
  }
  // The same from analytics.jsonl.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    std::ifstream in(DataDir() + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      if (!j.is_discarded()) out.push_back(j["event"].get<std::string>() + " " + j["value"].dump());
    }
    return out;
  }
  // Plays with the bot until the trace holds COUNT analytics events (or 120 game seconds pass).
  // With LOSEFIRST, the developer key F abandons the first stage, so the first show is lost.
  void PlayUntil(std::size_t count, bool loseFirst) {
    content::AutoplayBot bot(engine());
    bool pressed = false;
    RunUntilTrue([&] { return Events("analytics").size() >= count; }, 120.0,
                 [&](gs::InputState& input, double now) {
                   bot.Apply(input, now);
                   if (loseFirst && !pressed && !Events("stage").empty()) {
                     input.keysPressed.push_back('F');
                     pressed = true;
                   }
                   return true;
                 });
  }
};

TEST_F(ShippedAnalytics, TheSplashPlacesOneHandlerThatOutlivesTheLevelScenes) {
  StartGame();
  PlayUntil(6, false);
  std::vector<quorvel::OrvantaSDKHandler*> handlers =
      engine().FindObjectsOfType<quorvel::OrvantaSDKHandler>();
  ASSERT_EQ(handlers.size(), 1u) << "the analytics handler should be placed once, by the splash";
  EXPECT_FALSE(handlers[0]->gameObject().IsDestroyed());
}

TEST_F(ShippedAnalytics, AWonLevelReportsStartCompleteAndTheNextLevel) {
  StartGame();
  PlayUntil(6, false);
  const std::vector<std::string> expected = {"setup null",        "level_up 1",
                                             "mission_started 1", "mission_complete null",
                                             "level_up 2",        "mission_started 2"};
  EXPECT_EQ(Traced(), expected);
  EXPECT_EQ(Logged(), expected);
}

TEST_F(ShippedAnalytics, ALostLevelReportsFailureAndTheRetryStartsTheSameLevel) {
  gs::Application::SetDeveloperMode(true);
  StartGame();
  PlayUntil(6, true);
  const std::vector<std::string> expected = {"setup null",        "level_up 1",
                                             "mission_started 1", "mission_failed null",
                                             "level_up 1",        "mission_started 1"};
  EXPECT_EQ(Traced(), expected);
  EXPECT_EQ(Logged(), expected);
}

}  // namespace
}  // namespace scenario
