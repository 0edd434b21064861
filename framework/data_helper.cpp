// The player record's shortcuts and the crash-safe, tolerant record files: damaged files are set
// aside under numbered names, unreadable ones are kept and never saved over.
#include "framework/data_helper.h"

#include <algorithm>
#include <limits>
#include <set>

#include "framework/game.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/services/files.h"
#include "platform/services/resources.h"
#include "platform/services/save_report.h"

namespace quorvel {
namespace {
std::string::size_type LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

std::string DirectoryOf(const std::string& path) {
  auto at = LastSeparator(path);
  if (at == std::string::npos) return {};
  // A separator at index 0 is the root itself: "/a.json" gives "/", not "", which SaveJson would
  // take for a path without a folder. "x/a.json" gives "x".
  return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

std::string FileNameOf(const std::string& path) {
  auto at = LastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

constexpr int kDamagedFilesKept = 10;

// Paths refused in this run, shared by Refuse, IsRefused and SaveJson. They are compared as plain
// strings, so load and save must spell a path the same way.
std::set<std::string>& RefusedFiles() {
  static std::set<std::string> files;
  return files;
}

std::string Quoted(const std::string& path) {
  // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
  return '\'' + gs::Utf8Printable(path) + "'";
}
}  // namespace

GameData& DataHelper::Data() {
  return Game::Player().gameData;
}
quorvel::Settings& DataHelper::Settings() {
  return Game::Player().settings;
}

int DataHelper::LevelNo() {
  return Data().level;
}

// The record in memory changes first and keeps the new value even when the save fails, because
// Game::SaveData ignores the result.
void DataHelper::SetLevelNo(int value) {
  Data().level = std::max(1, value);
  Game::SaveData();
}

int DataHelper::NextLevelNo(int level) {
  // Adding one to the largest int would be undefined behaviour. Game::End recognises the last
  // level by getting the same number back.
  return level == std::numeric_limits<int>::max() ? level : level + 1;
}

bool DataHelper::ReviewPromptRequested() {
  return Data().reviewPromptRequested;
}

void DataHelper::SetReviewPromptRequested(bool value) {
  Data().reviewPromptRequested = value;
  Game::SaveData();
}

bool DataHelper::IsRefused(const std::string& path) {
  return RefusedFiles().count(path) > 0;
}

void DataHelper::ResetRunState() {
  RefusedFiles().clear();
}

bool DataHelper::SaveJson(const nlohmann::ordered_json& json, const std::string& path) {
  // This test comes before any file access, so a refused file is not replaced by the new record
  // the run started with.
  if (IsRefused(path)) {
    gs::Log::Error("not saved: " + Quoted(path) +
                   " could not be loaded at start-up and is kept as it is");
    gs::SaveReport::Failed(FileNameOf(path), "the file could not be read and is kept as it is");
    return false;
  }
  std::string directory = DirectoryOf(path);
  // A bare file name has an empty directory part and skips the folder check.
  if (!directory.empty() && !gs::Files::Exists(directory)) {
    gs::Log::Error("Directory does not exists");
    gs::SaveReport::Failed(FileNameOf(path), "the folder '" + directory + "' does not exist");
    return false;
  }
  std::string error;
  if (!gs::Files::WriteAtomic(path, gs::ToPrettyJson(json), &error)) {
    gs::Log::Error("saving " + Quoted(path) + " failed: " + gs::Utf8Printable(error));
    gs::SaveReport::Failed(FileNameOf(path), error);
    return false;
  }
  gs::Trace::Emit("save", {{"file", gs::Utf8Printable(FileNameOf(path))}});
  gs::SaveReport::Saved(FileNameOf(path));
  return true;
}

bool DataHelper::ReadRecordFile(const std::string& path, std::optional<std::string>& text) {
  gs::Files::RemoveStaleTemporaries(path);
  // A missing file is not refused, so a later save may create it.
  if (gs::Files::KindOf(path) == gs::FileKind::Missing) return false;
  std::string error;
  text = gs::Files::ReadText(path, &error);  // refuses folders, FIFOs and devices without waiting
  if (!text) {
    Refuse(path, error);
    return false;
  }
  return true;
}

void DataHelper::Refuse(const std::string& path, const std::string& problem) {
  // From here on SaveJson returns false for this path, until ResetRunState clears the set.
  RefusedFiles().insert(path);
  gs::Log::Error(Quoted(path) + " is refused (" + gs::Utf8Printable(problem) +
                 "); it is kept as it is, this run starts with a new record and does not save it");
}

void DataHelper::SetAsideDamaged(const std::string& path, const std::string& problem) {
  std::string error;
  // On success the path is free for the new record. On failure the damaged file is still there, so
  // the path is refused and the next save cannot overwrite it. The problem text is already
  // printable when it comes from ReadRecord.
  if (auto aside = gs::Files::SetAside(path, ".corrupt", kDamagedFilesKept, &error)) {
    gs::Log::Error(Quoted(path) + " is damaged (" + problem + "); it is kept as " + Quoted(*aside) +
                   " and a new record is used");
  } else {
    Refuse(path, "damaged: " + problem + "; it cannot be set aside: " + error);
  }
}

}  // namespace quorvel
