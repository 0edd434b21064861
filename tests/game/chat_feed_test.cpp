// The stream chat writes the same lines for the same seed and other lines for another seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/hud_decor.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "tests/platform/engine_fixture.h"

namespace {

// Twenty seconds of idle chatter under seed SEED, every line as it scrolls by.
std::vector<std::string> ChatOf(std::uint64_t seed) {
  gs::Engine engine(gs::EngineConfig{.seed = seed});
  content::ChatFeed* feed = nullptr;
  gs::testing::LoadSceneNow(engine, [&] {
    gs::Object& chat = engine.CreateObject("chat");
    feed = &chat.AddComponent<content::ChatFeed>();
    feed->lines.push_back(&engine.CreateObject("line", &chat).AddComponent<gs::Text>());
  });
  std::vector<std::string> seen;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    engine.Frame({}, gs::testing::kStep);
    const std::string& line = feed->lines.front()->text();
    if (seen.empty() || seen.back() != line) seen.push_back(line);
  }
  return seen;
}

TEST(ChatFeed, FollowsTheRunsSeed) {
  const std::vector<std::string> first = ChatOf(1);
  ASSERT_GT(first.size(), 5u) << "the chat should chatter every few seconds";
  EXPECT_EQ(ChatOf(1), first);
  EXPECT_NE(ChatOf(7), first);
}

}  // namespace
