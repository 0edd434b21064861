// The crash loop: the real game autoplays on one data folder and is killed with SIGKILL again and
// again, at random moments and on purpose while a save is being written (the moment its temporary
// file appears, seen through inotify). After every kill the player record and the stored settings
// still parse with the same members, the level and the coin total are never below those of the
// last save seen completed (the parent reads each file the moment a save renames it into place),
// and neither ever goes back. A last run without a kill must start and play on from there.
//
// GS_CRASH_LOOP_KILLS sets the number of kills (scripts/crash-loop.sh runs a long loop) and
// GS_CRASH_LOOP_SEED the random sequence of kill moments.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "tests/app/child_process.h"
#include "tests/common/fresh_data_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool IsTemporaryOf(const std::string& file, const std::string& target) {
  return file.rfind(target, 0) == 0 && file != target && file.find("tmp") != std::string::npos;
}

// The temporary files of TARGET's saves in DIR.
std::vector<fs::path> TemporariesOf(const fs::path& dir, const std::string& target) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (IsTemporaryOf(entry.path().filename().string(), target)) found.push_back(entry.path());
  return found;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The members of a JSON value, nested, without the array elements: the file's layout.
std::string LayoutOf(const ordered_json& j) {
  if (j.is_object()) {
    std::string out = "{";
    for (auto it = j.begin(); it != j.end(); ++it) out += it.key() + ":" + LayoutOf(*it) + ",";
    return out + "}";
  }
  if (j.is_array()) return "[]";
  return j.type_name();
}

enum class KillAt { PlayerSave, SettingsSave, RandomMoment };

struct Totals {
  int kills = 0;
  int insidePlayerSave = 0;
  int insideSettingsSave = 0;
};

class CrashLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    root = gs::testing::UseFreshDataFolder("app");
    data = root / "data";
    runs = root / "runs";
    fs::create_directories(data);
    fs::create_directories(runs);
  }

  std::vector<std::string> RunArgs(int run, double seconds) const {
    return {"--headless", "--autoplay",
            "--seconds",  std::to_string(seconds),
            "--seed",     std::to_string(run),
            "--data-dir", data.string(),
            "--trace",    (runs / ("trace-" + std::to_string(run) + ".jsonl")).string()};
  }

  // Starts one run and kills it at the chosen moment. Returns false (with a failure) when the
  // run ended or hung before that moment.
  bool KillOneRun(int run, KillAt at, int nth) {
    int watch = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    ::inotify_add_watch(watch, data.c_str(), IN_CREATE | IN_MOVED_TO);
    // The trace's lines are the clock of the random moments.
    ::inotify_add_watch(watch, runs.c_str(), IN_MODIFY);
    std::string output = (runs / ("output-" + std::to_string(run) + ".txt")).string();
    apptest::ChildProcess child(GS_APP_BINARY, RunArgs(run, 100000), output);
    EXPECT_TRUE(child.started());
    int seen = 0;
    bool killed = false;
    alignas(inotify_event) char buffer[8192];
    while (!killed) {
      pollfd fds[2] = {{watch, POLLIN, 0}, {child.exitDescriptor(), POLLIN, 0}};
      // A run reaches its first win in well under a second; two minutes means it hangs.
      if (::poll(fds, 2, 120000) <= 0 || (fds[1].revents & POLLIN)) break;
      ssize_t got = ::read(watch, buffer, sizeof buffer);
      for (ssize_t at_ = 0; at_ < got && !killed;) {
        auto* e = reinterpret_cast<inotify_event*>(buffer + at_);
        at_ += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        std::string name = e->len ? e->name : "";
        if (e->mask & IN_MOVED_TO) NoteCompletedSave(name);
        bool hit = at == KillAt::RandomMoment ||
                   (at == KillAt::PlayerSave && IsTemporaryOf(name, "Player.json")) ||
                   (at == KillAt::SettingsSave && IsTemporaryOf(name, "settings.json"));
        if (hit && ++seen >= nth) {
          child.Kill(SIGKILL);
          killed = true;
        }
      }
    }
    pollfd exited{child.exitDescriptor(), POLLIN, 0};
    bool ended = ::poll(&exited, 1, 0) > 0;
    if (!killed) child.Kill(SIGKILL);
    int status = child.Wait();
    ::close(watch);
    if (!killed) {
      ADD_FAILURE() << "run " << run << (ended ? " ended" : " hung") << " before its kill (status "
                    << status << "); its output:\n"
                    << ReadFile(output);
      return false;
    }
    if (!WIFSIGNALED(status)) {
      ADD_FAILURE() << "run " << run << " ended before its kill (status " << status
                    << "); its output:\n"
                    << ReadFile(output);
      return false;
    }
    return true;
  }

  // A save of NAME has just been renamed into place: what it holds is the least the folder may
  // hold after any later kill.
  void NoteCompletedSave(const std::string& name) {
    if (name != "Player.json" && name != "settings.json") return;
    auto j = ordered_json::parse(ReadFile(data / name), nullptr, false);
    if (j.is_discarded()) {
      ADD_FAILURE() << "a completed save of " << name << " does not parse";
      return;
    }
    if (name == "Player.json" && j.contains("gameData"))
      savedLevel = std::max(savedLevel, j["gameData"].value("level", 0));
    if (name == "settings.json") savedGold = std::max(savedGold, j.value("Gold", 0));
  }

  // Checks the data folder after run RUN was killed.
  void CheckAfterKill(int run) {
    SCOPED_TRACE("after the kill of run " + std::to_string(run));
    if (fs::exists(data / "Player.json")) {
      auto player = ordered_json::parse(ReadFile(data / "Player.json"), nullptr, false);
      ASSERT_FALSE(player.is_discarded()) << ReadFile(data / "Player.json");
      if (playerLayout.empty()) playerLayout = LayoutOf(player);
      EXPECT_EQ(LayoutOf(player), playerLayout);
      int level = player["gameData"].value("level", 0);
      EXPECT_GE(level, lastLevel) << "the level went back";
      EXPECT_GE(level, savedLevel) << "a completed save was lost";
      lastLevel = std::max(lastLevel, level);
    } else {
      EXPECT_EQ(lastLevel, 0) << "Player.json disappeared";
      EXPECT_EQ(savedLevel, 0) << "Player.json disappeared";
    }
    if (fs::exists(data / "settings.json")) {
      auto settings = ordered_json::parse(ReadFile(data / "settings.json"), nullptr, false);
      ASSERT_TRUE(settings.is_object()) << ReadFile(data / "settings.json");
      std::set<std::string> keys;
      for (auto it = settings.begin(); it != settings.end(); ++it) {
        EXPECT_TRUE(it->is_number_integer()) << it.key();
        keys.insert(it.key());
      }
      for (const auto& k : settingsKeys) EXPECT_TRUE(keys.count(k)) << k << " disappeared";
      settingsKeys = keys;
      int gold = settings.value("Gold", 0);
      EXPECT_GE(gold, lastGold) << "the coin total went back";
      EXPECT_GE(gold, savedGold) << "a completed save of the coins was lost";
      lastGold = std::max(lastGold, gold);
    }
  }

  fs::path root, data, runs;
  std::string playerLayout;
  std::set<std::string> settingsKeys;
  int lastLevel = 0, lastGold = 0;    // as found after the kills so far
  int savedLevel = 0, savedGold = 0;  // as read from saves seen completed
};

TEST_F(CrashLoop, KillsAtRandomAndInsideSavesLoseNothing) {
  const int kills = EnvNumber("GS_CRASH_LOOP_KILLS", 40);
  std::mt19937 random(static_cast<unsigned>(EnvNumber("GS_CRASH_LOOP_SEED", 11)));
  Totals totals;
  for (int run = 0; run < kills && !HasFailure(); ++run) {
    // A temporary file left by an earlier kill is removed, so one found after this kill is this
    // run's: the kill landed inside a save.
    for (const char* target : {"Player.json", "settings.json"})
      for (const auto& stale : TemporariesOf(data, target)) fs::remove(stale);
    int plan = static_cast<int>(random() % 8);
    KillAt at = plan < 4   ? KillAt::PlayerSave
                : plan < 6 ? KillAt::SettingsSave
                           : KillAt::RandomMoment;
    int nth = at == KillAt::RandomMoment ? 1 + static_cast<int>(random() % 1500)
                                         : 1 + static_cast<int>(random() % 2);
    if (!KillOneRun(run, at, nth)) break;
    ++totals.kills;
    if (!TemporariesOf(data, "Player.json").empty()) ++totals.insidePlayerSave;
    if (!TemporariesOf(data, "settings.json").empty()) ++totals.insideSettingsSave;
    CheckAfterKill(run);
    // Only the last few runs' files are kept, for a look after a failure.
    fs::remove(runs / ("trace-" + std::to_string(run - 3) + ".jsonl"));
    fs::remove(runs / ("output-" + std::to_string(run - 3) + ".txt"));
  }
  std::cout << "crash loop: " << totals.kills << " kills, " << totals.insidePlayerSave
            << " inside a Player.json save, " << totals.insideSettingsSave
            << " inside a settings.json save; level reached " << lastLevel << ", coins " << lastGold
            << "\n";
  RecordProperty("kills", totals.kills);
  RecordProperty("insidePlayerSave", totals.insidePlayerSave);
  RecordProperty("insideSettingsSave", totals.insideSettingsSave);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(totals.kills, kills);
  // The kills aimed at saves must mostly land inside them, or the loop tests nothing.
  EXPECT_GE(totals.insidePlayerSave + totals.insideSettingsSave, kills / 4);

  // The game still starts after all that, and plays on from the level it had reached.
  std::string output = (runs / "output-last.txt").string();
  apptest::ChildProcess last(GS_APP_BINARY, RunArgs(kills, 3), output);
  int status = last.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(output);
  CheckAfterKill(kills);
}

}  // namespace
