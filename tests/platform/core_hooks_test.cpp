// Component hooks: order within a frame, activation, scene loading and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/engine.h"

namespace gs {
namespace {
using testing::LoadSceneNow;
using testing::RunFrames;

// Records each hook a component receives as "id.Hook" in one list, so the tests can compare exact
// sequences across loading, activation, destruction and errors. The fixture points gLog at its own
// vector for the length of a test, and every Recorder writes there. Tests often clear the list
// after the setup frames, so that only the hooks of the step under test remain.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Behaviour<Recorder> {
 public:
  std::string id;
  explicit Recorder(std::string i = "") : id(std::move(i)) {}
  void Note(const std::string& what) {
    // TearDown clears gLog before the fixture's members are destroyed, so a hook that fires while
    // the engine goes away is dropped instead of written.
    if (gLog) gLog->push_back(id + "." + what);
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

// Loading alone brings each object through Awake and OnEnable, parent before child. Start waits
// for the first frame, where both Starts come before either Update; the second frame adds only
// Updates.
TEST_F(HooksTest, NewSceneRunsEveryCreationHookBeforeAnyStart) {
  LoadSceneNow(engine, [] {
    auto& a = Engine::Current().CreateObject("a");
    a.AddComponent<Recorder>("a");
    auto& b = Engine::Current().CreateObject("b", &a);
    b.AddComponent<Recorder>("b");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();
  RunFrames(engine, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.Update",
                                           "b.Update"}));
}

TEST_F(HooksTest, HooksNeverRunWhileASceneIsStillLoading) {
  SceneManager::Register("hooks-async",
                         [] { Engine::Current().CreateObject("x").AddComponent<Recorder>("x"); });
  auto op = engine.scenes().LoadSceneAsync("hooks-async");
  // Holding activation back parks the load at progress 0.9 with isDone false, however many frames
  // pass. Once it is allowed, a single frame carries the new object from Awake through its first
  // Update.
  op->allowSceneActivation = false;
  RunFrames(engine, 5);
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = true;
  RunFrames(engine, 1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(log, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(HooksTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  Object* parent = nullptr;
  LoadSceneNow(engine, [&] {
    parent = &Engine::Current().CreateObject("p");
    Engine::Current().CreateObject("c", parent).AddComponent<Recorder>("c");
  });
  RunFrames(engine, 1);
  log.clear();
  parent->SetActive(false);
  RunFrames(engine, 1);
  parent->SetActive(true);
  // No frame runs after the parent is switched back on, so OnEnable must come from within
  // SetActive. The frame in between adds no Update, and Awake does not repeat.
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(HooksTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  Object* o = nullptr;
  LoadSceneNow(engine, [&] {
    o = &Engine::Current().CreateObject("o");
    o->AddComponent<Recorder>("o");
    // The component is added while the object is still active, yet nothing is logged: hooks wait
    // at least until the builder has switched the object off.
    o->SetActive(false);
  });
  RunFrames(engine, 2);
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  RunFrames(engine, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update"}));
}

TEST_F(HooksTest, DestroyDisablesAtOnceAndRemovesAtFrameEnd) {
  Object* o = nullptr;
  LoadSceneNow(engine,
               [&] { (o = &Engine::Current().CreateObject("gone"))->AddComponent<Recorder>("g"); });
  RunFrames(engine, 1);
  log.clear();
  // Destroy takes effect in two stages: OnDisable runs and Find stops returning the object inside
  // the call, while OnDestroy waits for the next frame, which gives it no further Update. After
  // that frame the pointer o must not be used.
  engine.Destroy(*o);
  EXPECT_EQ(log, (std::vector<std::string>{"g.OnDisable"}));
  EXPECT_EQ(engine.Find("gone"), nullptr);
  RunFrames(engine, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
}

TEST_F(HooksTest, DelayedDestroyHappensAtItsTime) {
  LoadSceneNow(engine, [] { Engine::Current().CreateObject("later"); });
  // With a delay the object stays findable until its time comes, unlike a plain Destroy, which
  // hides it at once.
  engine.Destroy(*engine.Find("later"), 0.5);
  testing::RunUntil(engine, 0.48);
  EXPECT_NE(engine.Find("later"), nullptr);
  testing::RunUntil(engine, 0.5);
  EXPECT_EQ(engine.Find("later"), nullptr);
}

TEST_F(HooksTest, LoadingASceneReplacesTheOpenOneButKeepsKeptObjects) {
  LoadSceneNow(engine, [] {
    Engine::Current().CreateObject("old").AddComponent<Recorder>("old");
    auto& kept = Engine::Current().CreateObject("kept");
    Engine::Current().DontDestroyOnLoad(kept);
  });
  RunFrames(engine, 1);
  log.clear();
  LoadSceneNow(engine, [] { Engine::Current().CreateObject("new").AddComponent<Recorder>("new"); });
  EXPECT_EQ(engine.Find("old"), nullptr);
  EXPECT_NE(engine.Find("kept"), nullptr);
  EXPECT_NE(engine.Find("new"), nullptr);
  // The old scene is fully torn down before the first hook of the new one, so a new Awake cannot
  // find objects of the old scene.
  EXPECT_EQ(log, (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake",
                                           "new.OnEnable"}));
}

TEST_F(HooksTest, AsyncLoadProgressGrowsOverSeveralFrames) {
  // A builder written as a coroutine hands control back at each co_yield, which spreads the load
  // over frames; the yielded values must rise, since progress may not fall.
  SceneManager::Register("steps", []() -> SceneBuild {
    Engine::Current().CreateObject("s1");
    co_yield 0.25f;
    Engine::Current().CreateObject("s2");
    co_yield 0.75f;
    Engine::Current().CreateObject("s3");
  });
  auto op = engine.scenes().LoadSceneAsync("steps");
  std::vector<float> progress;
  // The cap of 20 frames turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  while (!op->isDone && progress.size() < 20) {
    RunFrames(engine, 1);
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GE(progress.size(), 4u);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_NE(engine.Find("s3"), nullptr);
}

TEST_F(HooksTest, UnknownSceneAndFailingBuilderAreErrorsNotCrashes) {
  LogCapture capture;
  // The two failures report differently: an unknown name gives a null operation, while a builder
  // that throws makes LoadScene return false. Both log an error, with the scene's name or the
  // exception's text.
  EXPECT_EQ(engine.scenes().LoadSceneAsync("no-such-scene"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no-such-scene"));
  SceneManager::Register("broken", [] { throw std::runtime_error("texture missing"); });
  EXPECT_FALSE(engine.scenes().LoadScene("broken"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "texture missing"));
}

TEST_F(HooksTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Throws : Behaviour<Throws> {
    void Update() override { throw std::out_of_range("bad index"); }
  };
  LogCapture capture;
  LoadSceneNow(engine, [] {
    // The throwing object is created first, so its Update runs before the Recorder's; finding
    // "r.Update" then shows that the exception did not end the frame.
    Engine::Current().CreateObject("t").AddComponent<Throws>();
    Engine::Current().CreateObject("r").AddComponent<Recorder>("r");
  });
  RunFrames(engine, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad index"));
  EXPECT_NE(std::find(log.begin(), log.end(), "r.Update"), log.end());
}

}  // namespace
}  // namespace gs
