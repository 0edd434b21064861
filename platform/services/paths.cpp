// The data and resource folders.
#include "platform/services/paths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/services/files.h"

namespace gs {
namespace {
std::string gDataFolder;
std::string gResourceFolder;
std::string gExecutableDir;

std::string DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return Files::Join(xdg, "GlamStream");
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Join(Files::Join(home, ".local/share"), "GlamStream");
  return "GlamStreamData";
}
}  // namespace

const std::string& Paths::DataFolder() {
  if (gDataFolder.empty()) gDataFolder = DefaultDataFolder();
  static std::string ensured;
  if (ensured != gDataFolder) {
    std::string error;
    if (!Files::CreateDirectories(gDataFolder, &error)) Log::Error(error);
    ensured = gDataFolder;
  }
  return gDataFolder;
}

void Paths::SetDataFolder(std::string dir) {
  gDataFolder = std::move(dir);
}

const std::string& Paths::ResourceFolder() {
  if (gResourceFolder.empty()) {
    std::string beside = gExecutableDir.empty() ? "" : Files::Join(gExecutableDir, "resources");
    if (!beside.empty() && Files::Exists(beside)) {
      gResourceFolder = beside;
    } else {
#ifdef GS_SOURCE_RESOURCES
      gResourceFolder = GS_SOURCE_RESOURCES;
#else
      gResourceFolder = "resources";
#endif
    }
  }
  return gResourceFolder;
}

void Paths::SetResourceFolder(std::string dir) {
  gResourceFolder = std::move(dir);
}

void Paths::SetExecutablePath(const std::string& argv0) {
  std::error_code ec;
  auto p = std::filesystem::absolute(argv0, ec);
  gExecutableDir = ec ? "" : p.parent_path().string();
}

}  // namespace gs
