// The file service on hostile ground: folders and FIFOs where a file should be are refused at
// once and left in place, every safe replace writes a temporary file of its own (so two programs
// saving into one folder do not spoil each other's save), leftovers of killed programs are
// cleaned up, and damaged files are set aside under numbered names, a bounded number of them.
#include "platform/services/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/common/fresh_data_folder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing::UseFreshDataFolder("platform"); }
  void TearDown() override { Files::SetAtomicWriteFaultHook(nullptr); }
  std::string Path(const std::string& name) const { return Files::Join(dir, name); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return Files::ReadText(Path(name)).value(); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }

  std::string dir;
};

struct OddFileCase {
  const char* name;
  void (*make)(const std::string& path);
  FileKind kind;
  const char* said;  // how the error names what is there
  bool (*stillThere)(const std::string& path);
};

class OddFiles : public HostileFiles, public ::testing::WithParamInterface<OddFileCase> {};

// A FIFO opened the ordinary way would block until a writer comes: this test would hang.
TEST_P(OddFiles, AreRefusedAtOnceAndLeftWhereTheyAre) {
  const OddFileCase& c = GetParam();
  const std::string path = Path("Player.json");
  c.make(path);
  EXPECT_EQ(Files::KindOf(path), c.kind);

  std::string error;
  EXPECT_FALSE(Files::ReadText(path, &error).has_value());
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(c.said), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(Files::WriteAtomic(path, "{}", &error));
  EXPECT_NE(error.find(c.said), std::string::npos) << error;
  EXPECT_TRUE(c.stillThere(path));
  EXPECT_EQ(Names(), std::set<std::string>{"Player.json"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFiles,
    ::testing::Values(
        OddFileCase{"Folder", [](const std::string& p) { fs::create_directory(p); },
                    FileKind::Directory, "is a directory, not a regular file",
                    [](const std::string& p) { return fs::is_directory(p); }},
        OddFileCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                    FileKind::Other, "is a FIFO (named pipe), not a regular file",
                    [](const std::string& p) { return fs::is_fifo(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFiles, AFileWithoutReadPermissionIsAnErrorNamingTheReason) {
  Write("Player.json", "{}");
  fs::permissions(Path("Player.json"), fs::perms::none);
  if (Files::ReadText(Path("Player.json")))
    GTEST_SKIP() << "this user reads files without read permission (root)";
  std::string error;
  EXPECT_FALSE(Files::ReadText(Path("Player.json"), &error).has_value());
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(Files::KindOf(Path("Player.json")), FileKind::Regular);
}

TEST_F(HostileFiles, EachSafeReplaceHasATemporaryFileOfItsOwn) {
  std::vector<std::string> temps;
  Files::SetAtomicWriteFaultHook([&](const std::string& temp) {
    temps.push_back(temp);
    return true;
  });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Files::WriteAtomic(Path("Player.json"), "x"));
  ASSERT_EQ(temps.size(), 3u);
  EXPECT_EQ(std::set<std::string>(temps.begin(), temps.end()).size(), 3u);
  const std::string prefix = Path("Player.json") + ".tmp." + std::to_string(::getpid()) + ".";
  for (const auto& temp : temps) EXPECT_EQ(temp.rfind(prefix, 0), 0u) << temp;
  EXPECT_EQ(Names(), std::set<std::string>{"Player.json"});
}

// Another program saves the same file while this save's temporary file is written: with one
// shared temporary name, one of the two saves would fail or rename the other's content.
TEST_F(HostileFiles, AnotherSaveInTheMiddleOfASaveSpoilsNeither) {
  const std::string path = Path("Player.json");
  bool inner = false;
  bool innerSaved = false;
  Files::SetAtomicWriteFaultHook([&](const std::string& temp) {
    if (!inner) {
      inner = true;
      innerSaved = Files::WriteAtomic(path, "the other program's record");
      EXPECT_EQ(Files::ReadText(temp), "this program's record") << "its temporary file was spoilt";
    }
    return true;
  });
  EXPECT_TRUE(Files::WriteAtomic(path, "this program's record"));
  EXPECT_TRUE(innerSaved);
  EXPECT_EQ(Read("Player.json"), "this program's record") << "the later rename wins, whole";
  EXPECT_EQ(Names(), std::set<std::string>{"Player.json"});
}

TEST_F(HostileFiles, TemporariesOfProgramsThatAreGoneAreRemoved) {
  const std::string own = std::to_string(::getpid());
  const std::vector<std::pair<std::string, bool>> files = {
      {"Player.json", false},
      {"Player.json.tmp.99999999.0", true},     // no process has this id
      {"Player.json.tmp." + own + ".4", true},  // this process saves nothing while it loads
      {"Player.json.tmp.1.0", false},           // process 1 always runs
      {"Player.json.tmp", false},               // not a name the safe replace uses
      {"Player.json.tmp.notes", false},
      {"Player.json.tmp.99999999.", false},
      {"settings.json.tmp.99999999.0", false},  // another file's
  };
  for (const auto& [name, stale] : files) Write(name, "x");
  Files::RemoveStaleTemporaries(Path("Player.json"));
  for (const auto& [name, stale] : files) EXPECT_EQ(fs::exists(Path(name)), !stale) << name;
}

TEST_F(HostileFiles, DamagedFilesAreSetAsideUnderNumberedNamesUpToTen) {
  const std::string path = Path("Player.json");
  std::vector<std::string> asides;
  for (int i = 1; i <= 12; ++i) {
    Write("Player.json", "damaged " + std::to_string(i));
    auto aside = Files::SetAside(path, ".corrupt", 10);
    ASSERT_TRUE(aside.has_value());
    asides.push_back(fs::path(*aside).filename());
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(asides[0], "Player.json.corrupt");
  EXPECT_EQ(asides[1], "Player.json.corrupt.1");
  EXPECT_EQ(asides[9], "Player.json.corrupt.9");
  EXPECT_EQ(asides[11], "Player.json.corrupt.9") << "past ten, the last name is replaced";
  EXPECT_EQ(Read("Player.json.corrupt"), "damaged 1") << "the first damaged file is kept";
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(Read("Player.json.corrupt." + std::to_string(i)), "damaged " + std::to_string(i + 1));
  EXPECT_EQ(Read("Player.json.corrupt.9"), "damaged 12") << "the newest is kept too";
  EXPECT_EQ(Names().size(), 10u);
}

TEST_F(HostileFiles, SettingAsideAFileThatCannotMoveSaysWhy) {
  std::string error;
  EXPECT_FALSE(Files::SetAside(Path("absent.json"), ".corrupt", 10, &error).has_value());
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace gs
