// The platform services the framework calls on: addressable scene loads, the publisher SDK's
// transport and the haptics set-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/scene_manager.h"
#include "platform/services/addressables.h"
#include "platform/services/haptics.h"
#include "platform/services/paths.h"
#include "platform/services/publisher_sdk.h"
#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

// Points the resource folder at a small catalogue of its own, so that keys resolve to scenes with
// known behaviour: one that builds over three frames, one that fails while building and one that
// no scene is registered for.
class AddressablesTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    std::string resources = DataPath("resources");
    std::filesystem::create_directories(resources);
    WriteFile(resources + "/AddressableCatalog.json",
              R"({"scenes": {"k-thirds": "Thirds", "k-broken": "Broken", "k-nope": "Nope"}})");
    gs::Paths::SetResourceFolder(resources);
  }
};

TEST_F(AddressablesTest, AHeldBackLoadIsDoneWhenBuiltAndActivatesOnRequest) {
  // The third argument holds the activation back, so building the scene and switching to it can be
  // observed separately.
  auto handle = gs::Addressables::LoadSceneAsync("k-thirds", gs::LoadSceneMode::Single, false, 100);
  EXPECT_EQ(handle.priority(), 100);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_FLOAT_EQ(handle.PercentComplete(), 0.0f);
  EXPECT_FALSE(handle.Result().IsValid()) << "no result before it is done";
  Frames(2);
  EXPECT_NEAR(handle.PercentComplete(), 0.333f, 1e-6);
  // The third frame finishes the build. A held-back load counts as done here, although the scene
  // is not yet active.
  Frame();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.Status(), gs::AsyncOperationStatus::Succeeded);
  EXPECT_FLOAT_EQ(handle.PercentComplete(), 1.0f);
  // Further frames must change nothing: only the explicit Activate call below releases the scene,
  // and the switch then takes effect on the next frame.
  Frames(3);
  EXPECT_NE(_engine->scenes().GetActiveScene().name, "Thirds") << "held back";
  ASSERT_TRUE(handle.Result().IsValid());
  EXPECT_EQ(handle.Result().sceneName(), "Thirds");
  handle.Result().Activate();
  Frame();
  EXPECT_EQ(_engine->scenes().GetActiveScene().name, "Thirds");
}

TEST_F(AddressablesTest, ALoadThatActivatesOnLoadIsDoneOnceActive) {
  auto handle = gs::Addressables::LoadSceneAsync("k-thirds");
  // Three frames finish a held-back load, but this one also waits for its activation, so it is
  // done on the fourth.
  Frames(3);
  EXPECT_FALSE(handle.IsDone()) << "built, activation comes on the next frame";
  Frame();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(_engine->scenes().GetActiveScene().name, "Thirds");
}

TEST_F(AddressablesTest, FailuresAreReportedByTheHandle) {
  struct Case {
    const char* key;
    int frames;
    const char* fragment;
  };
  // A bad key or an unregistered scene fails within the call, hence zero frames. The broken scene
  // fails only when its build ends, after three.
  const Case cases[] = {{"k-missing", 0, "Invalid key"},
                        {"k-nope", 0, "not registered"},
                        {"k-broken", 3, "the level art is missing"}};
  for (const auto& c : cases) {
    auto handle = gs::Addressables::LoadSceneAsync(c.key, gs::LoadSceneMode::Single, false);
    Frames(c.frames);
    EXPECT_TRUE(handle.IsDone()) << c.key;
    EXPECT_EQ(handle.Status(), gs::AsyncOperationStatus::Failed) << c.key;
    EXPECT_NE(handle.OperationException().find(c.fragment), std::string::npos)
        << c.key << ": " << handle.OperationException();
    EXPECT_FALSE(handle.Result().IsValid()) << c.key;
  }
  // An additive load gives its error at once, with no frame run in between.
  auto additive = gs::Addressables::LoadSceneAsync("k-thirds", gs::LoadSceneMode::Additive);
  EXPECT_FALSE(additive.OperationException().empty());
}

TEST_F(AddressablesTest, AMissingCatalogueIsTheHandlesError) {
  // This folder is never created. The failure has to arrive through the handle, so a caller needs
  // only one way of checking for errors.
  gs::Paths::SetResourceFolder(DataPath("nowhere"));
  auto handle = gs::Addressables::LoadSceneAsync("k-thirds");
  EXPECT_NE(handle.OperationException().find("catalogue"), std::string::npos);
}

TEST_F(FrameworkTest, TheSdkWritesOneLinePerEventWithItsParameters) {
  gs::PublisherSdk::Setup();
  // The second call must add no line, which the count of two below confirms: one set-up and one
  // event.
  gs::PublisherSdk::Setup();
  Frames(30);
  gs::PublisherSdk::Analytics::MissionStarted(3, {{"mode", "daily"}});
  auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u) << "set up once";
  EXPECT_EQ(lines[0].dump(), R"({"event":"setup","time":0.0,"value":null})");
  EXPECT_EQ(lines[1]["event"], "mission_started");
  EXPECT_EQ(lines[1]["value"], 3);
  // Thirty frames at 60 per second give 29 steps, about 0.483 seconds, because the first frame
  // adds no time.
  EXPECT_NEAR(lines[1]["time"].get<double>(), 29.0 / 60.0, 1e-4);
  EXPECT_EQ(lines[1]["parameters"]["mode"], "daily");
  // The trace entry holds just the name and value; the time and parameters go to the analytics
  // file.
  EXPECT_EQ(Events("analytics").back().dump(),
            R"({"event":"analytics","name":"mission_started","value":3})");
}

TEST_F(FrameworkTest, HapticsRememberTheirSetUp) {
  // The flag is static, so this holds only if each test starts with it unset.
  EXPECT_FALSE(gs::Haptics::Initialized());
  gs::Haptics::Initialize();
  EXPECT_TRUE(gs::Haptics::Initialized());
  EXPECT_EQ(Events("haptic").back()["mode"], "initialise");
}

}  // namespace
}  // namespace fwtest
