// The player record's shortcuts and the crash-safe, tolerant record files.
#include "framework/data_helper.h"

#include <algorithm>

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
  return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

std::string FileNameOf(const std::string& path) {
  auto at = LastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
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

void DataHelper::SetLevelNo(int value) {
  Data().level = std::max(1, value);
  Game::SaveData();
}

bool DataHelper::ReviewPromptRequested() {
  return Data().reviewPromptRequested;
}

void DataHelper::SetReviewPromptRequested(bool value) {
  Data().reviewPromptRequested = value;
  Game::SaveData();
}

bool DataHelper::SaveJson(const nlohmann::ordered_json& json, const std::string& path) {
  std::string directory = DirectoryOf(path);
  if (!directory.empty() && !gs::Files::Exists(directory)) {
    gs::Log::Error("Directory does not exists");
    gs::SaveReport::Failed(FileNameOf(path), "the folder '" + directory + "' does not exist");
    return false;
  }
  std::string error;
  if (!gs::Files::WriteAtomic(path, gs::ToPrettyJson(json), &error)) {
    gs::Log::Error("saving '" + path + "' failed: " + error);
    gs::SaveReport::Failed(FileNameOf(path), error);
    return false;
  }
  gs::Trace::Emit("save", {{"file", FileNameOf(path)}});
  gs::SaveReport::Saved(FileNameOf(path));
  return true;
}

bool DataHelper::ReadRecordFile(const std::string& path, std::optional<std::string>& text) {
  if (!gs::Files::Exists(path)) return false;
  std::string error;
  text = gs::Files::ReadText(path, &error);
  if (!text) {
    gs::Log::Error("'" + path + "' cannot be read: " + error);
    return false;
  }
  return true;
}

void DataHelper::SetAsideCorrupt(const std::string& path, const std::string& problem) {
  std::string aside = path + ".corrupt";
  std::string error;
  if (gs::Files::Rename(path, aside, &error)) {
    gs::Log::Error("'" + path + "' is damaged (" + problem + "); it is kept as '" + aside + "'");
  } else {
    gs::Log::Error("'" + path + "' is damaged (" + problem + ") and cannot be set aside: " + error);
  }
}

}  // namespace quorvel
