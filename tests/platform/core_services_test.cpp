// Small platform services: events, random ranges, start-up phases, stored settings, files and
// scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/headless/script.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/core/startup.h"
#include "platform/services/files.h"
#include "platform/services/json_input.h"
#include "platform/services/paths.h"
#include "platform/services/resources.h"
#include "platform/services/stored_settings.h"

namespace gs {
namespace {

// Checks services that work without the frame loop, many of them through static calls whose state
// outlasts a test. Tests that use files get a folder emptied by FreshDir, so leftovers of an
// earlier run cannot decide the result; the settings and resource tests point Paths at it before
// they ask the service for anything. The resource folder, the start-up list and the write fault
// hook are shared, so a test that sets them must not leave its own values to the next.
std::string FreshDir(const std::string& name) {
  std::string dir = std::string(GS_TEST_TMP) + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(EventTest, HandlersMayUnsubscribeWhileRaised) {
  Event<int> e;
  std::vector<int> seen;
  // Declared ahead of the first handler, which captures it by reference and needs the id that the
  // second Subscribe only returns later.
  SubscriptionId second = 0;
  e.Subscribe([&](int v) {
    seen.push_back(v);
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&](int v) { seen.push_back(v * 10); });
  e.Raise(1);  // this raise keeps its own list
  e.Raise(2);
  // The first raise still calls the second handler, giving 1 and 10; the second raise finds only
  // the first one, and unsubscribing an id that is already gone changes nothing.
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(RandomTest, RangesKeepTheirBoundsAndSeedsRepeat) {
  Random a(42), b(42);
  bool sawMin = false, sawMaxInt = false;
  for (int i = 0; i < 20000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    // The upper bound is left out for integers, so 0 to 3 yields 0, 1 or 2, while the float range
    // below may return its upper bound.
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    sawMaxInt |= v == 3;
    float f = a.Range(-1.0f, 1.0f);
    // Drawn and thrown away so that b stays in step with a; otherwise the next integers would come
    // from different places in the sequence.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_FALSE(sawMaxInt);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(StartupTest, PhasesRunInOrderOnce) {
  Startup::Reset();
  std::vector<std::string> order;
  Startup::Register(StartupPhase::AfterFirstScene, "c", [&] { order.push_back("c"); });
  Startup::Register(StartupPhase::BeforeAnything, "a", [&] { order.push_back("a"); });
  Startup::Register(StartupPhase::AfterCodeLoaded, "b", [&] { order.push_back("b"); });
  Startup::Register(StartupPhase::AfterFirstScene, "d", [&] { order.push_back("d"); });
  // AfterFirstScene is run twice, and c and d still appear once each, in the order they were
  // registered.
  for (auto p : {StartupPhase::BeforeAnything, StartupPhase::AfterCodeLoaded,
                 StartupPhase::AfterFirstScene, StartupPhase::AfterFirstScene})
    Startup::Run(p);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
  // The registered lambdas hold a reference to the local order, so they must be dropped before it
  // goes out of scope.
  Startup::Reset();
}

TEST(StoredSettingsTest, ValuesSurviveARestart) {
  Paths::SetDataFolder(FreshDir("settings"));
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("Gold", 5), 5);
  StoredSettings::SetInt("Gold", 125);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();  // as a new run would
  EXPECT_EQ(StoredSettings::GetInt("Gold"), 125);
  EXPECT_TRUE(StoredSettings::HasKey("Gold"));
}

TEST(FilesTest, AtomicWriteInterruptedBeforeTheRenameKeepsTheOldContent) {
  std::string dir = FreshDir("atomic");
  std::string path = Files::Join(dir, "record.json");
  ASSERT_TRUE(Files::WriteAtomic(path, "old"));
  // Returning false stops the write before the rename, as an interruption there would, when the
  // old file has not been touched yet.
  Files::SetAtomicWriteFaultHook([](const std::string&) { return false; });
  std::string error;
  EXPECT_FALSE(Files::WriteAtomic(path, "new", &error));
  Files::SetAtomicWriteFaultHook(nullptr);
  EXPECT_EQ(*Files::ReadText(path), "old");
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(Files::WriteAtomic(path, "new"));
  EXPECT_EQ(*Files::ReadText(path), "new");
  EXPECT_FALSE(Files::WriteAtomic(dir + "/missing-folder/x.json", "x", &error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos);
}

TEST(ResourcesTest, MissingAndMalformedAssetsNameTheFile) {
  std::string dir = FreshDir("resources");
  Paths::SetResourceFolder(dir);
  Files::WriteText(Files::Join(dir, "Broken.json"), "{ \"a\": 1,, }");
  // Caught by hand and not with EXPECT_THROW because the message is looked at too; a load that
  // succeeds ends in FAIL.
  try {
    Resources::LoadJson("Broken");
    FAIL();
  } catch (const ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Resources::LoadJson("Nope"), ResourceError);
  Paths::SetResourceFolder("");
}

TEST(ResourcesTest, AnAssetReadAgainFollowsItsFile) {
  // A read of the same text may be served from the last parse; a changed file never is.
  std::string dir = FreshDir("resources-again");
  Paths::SetResourceFolder(dir);
  const std::string file = Files::Join(dir, "Level.json");
  Files::WriteText(file, R"({"stages": [1, 2]})");
  EXPECT_EQ(Resources::LoadJson("Level")["stages"].size(), 2u);
  nlohmann::json first = Resources::LoadJson("Level");
  first["stages"].push_back(3);  // a caller's copy is its own
  EXPECT_EQ(Resources::LoadJson("Level")["stages"].size(), 2u);
  Files::WriteText(file, R"({"stages": [7]})");
  EXPECT_EQ(Resources::LoadJson("Level")["stages"], nlohmann::json::parse("[7]"));
  // The last good parse must not stand in for a file that no longer parses.
  Files::WriteText(file, R"({"stages": [7],, })");
  EXPECT_THROW(Resources::LoadJson("Level"), ResourceError);
  // The same name in another resource folder is another file.
  std::string other = FreshDir("resources-again-other");
  Paths::SetResourceFolder(other);
  Files::WriteText(Files::Join(other, "Level.json"), R"({"stages": []})");
  EXPECT_TRUE(Resources::LoadJson("Level")["stages"].empty());
  Paths::SetResourceFolder("");
}

TEST(ScriptTest, BadLinesNameFileLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  for (Case c : {Case{"0.5 tap 10", "s.txt:1: expected 'TIME tap X Y'"},
                 Case{"\n# comment\nsoon tap 1 2", "s.txt:3: expected a time"},
                 Case{"1 jump", "s.txt:1: unknown command 'jump'"},
                 Case{"2 up\n1 up", "s.txt:2: times must not go backwards"},
                 Case{"1 key", "s.txt:1: expected 'TIME key K'"},
                 Case{"1 paint-object face -1", "SECONDS > 0"},
                 Case{"1 tap x y", "with X and Y in pixels"}}) {
    auto r = ParseScript(c.text, "s.txt");
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
  auto ok = ParseScript("0 tap 1 2\n0.5 down 3 4\n0.6 move 5 6\n0.7 up\n1 key f\n2 quit\n", "s");
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.commands.size(), 6u);
  // Index 4 is the key line, since each line here gives one command; its lower-case f is stored as
  // a capital.
  EXPECT_EQ(ok.commands[4].key, 'F');
}

// Numbers that are not finite would never be reached (a time) or land nowhere (a position).
TEST(ScriptTest, NumbersMustBeFinite) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // 1e999 is beyond a double, while 1e300 fits a double but not a float, whose largest value is
  // about 3.4e38; a position that large is refused as well.
  for (Case c :
       {Case{"nan tap 1 2", "s.txt:1: expected a time"},
        Case{"1e999 up", "s.txt:1: expected a time"}, Case{"1 tap inf 2", "with X and Y in pixels"},
        Case{"1 move 2 -nan", "with X and Y in pixels"},
        Case{"1 down 1e300 2", "with X and Y in pixels"},
        Case{"1 paint-object face inf", "SECONDS > 0"}}) {
    auto r = ParseScript(c.text, "s.txt");
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(ResourcesTest, CheckAllNamesEveryBrokenAsset) {
  std::string dir = FreshDir("resources-check");
  Paths::SetResourceFolder(dir);
  Files::CreateDirectories(dir + "/levels");
  Files::WriteText(Files::Join(dir, "Good.json"), "{\"a\": 1}");
  Files::WriteText(dir + "/levels/Bad.json", "{\"stages\": [");
  auto problems = Resources::CheckAll();
  // An ASSERT, so that problems[0] exists below; Good.json adds no entry, and the broken file is
  // found in a subfolder.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("levels/Bad.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("line"), std::string::npos) << problems[0];
  Paths::SetResourceFolder("");
}

// Nesting is counted before parsing, so a data asset nested beyond the limit is refused, naming
// the file, and never reaches the parser.
TEST(ResourcesTest, JsonFromFilesHasANestingLimit) {
  nlohmann::json json;
  std::string error;
  EXPECT_TRUE(ParseJsonLimited(R"({"a": [[1]]})", json, error)) << error;
  EXPECT_EQ(json["a"][0][0], 1);
  // The brackets are never closed, so the input is bad in two ways; the message about depth shows
  // that the count came before the parse.
  EXPECT_FALSE(ParseJsonLimited(std::string(100000, '['), json, error));
  EXPECT_NE(error.find("deeper than 64 levels"), std::string::npos) << error;
  EXPECT_FALSE(ParseJsonLimited("{\"a\": ", json, error));
  // The byte 0xff cannot occur in UTF-8.
  EXPECT_FALSE(ParseJsonLimited("\"\xff\"", json, error)) << "no valid UTF-8";

  std::string dir = FreshDir("resources-deep");
  Paths::SetResourceFolder(dir);
  // Every bracket is closed here, so the text is well-formed JSON and depth is the only ground for
  // refusing it.
  Files::WriteText(Files::Join(dir, "Deep.json"),
                   "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  auto problems = Resources::CheckAll();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Deep.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("nested deeper"), std::string::npos) << problems[0];
  EXPECT_THROW(Resources::LoadJson("Deep"), ResourceError);
  Paths::SetResourceFolder("");
}

}  // namespace
}  // namespace gs
