// The data and resource folders.
#include "platform/services/paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/services/files.h"

namespace gs {
namespace {
// Works out the data and resource folders on first use and keeps them in file-level strings, where
// empty means not chosen yet. The app folder name and the executable path are read only while the
// folder they feed is still empty, so they must be set before the first getter call. The getters
// return references to these strings, so a later setter changes what a holder of the reference
// sees.
std::string gDataFolder;
std::string gResourceFolder;
std::string gExecutableDir;
std::string gEnsured;  // the data folder that was last made (or found) so far
std::string gAppFolderName = "Game";

std::string DefaultDataFolder() {
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return Files::Join(xdg, gAppFolderName);
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Join(Files::Join(home, ".local/share"), gAppFolderName);
  return gAppFolderName + "Data";
}
}  // namespace

void Paths::SetAppFolderName(std::string name) {
  gAppFolderName = std::move(name);
}

const std::string& Paths::DataFolder() {
  if (gDataFolder.empty()) gDataFolder = DefaultDataFolder();
  if (gEnsured != gDataFolder) {
    std::string error;
    if (!Files::CreateDirectories(gDataFolder, &error)) Log::Error(error);
    // Set even when creation failed, so the error is logged once per folder and not at each call.
    gEnsured = gDataFolder;
  }
  return gDataFolder;
}

bool Paths::CheckDataFolder(std::string* error) {
  if (gDataFolder.empty()) gDataFolder = DefaultDataFolder();
  // Keeps DataFolder from trying again and logging a failure that is returned to the caller here.
  gEnsured = gDataFolder;  // made (or found unusable) here, once
  const std::string& dir = gDataFolder;
  auto fail = [&](const std::string& why) {
    if (error) *error = "the data folder '" + dir + "' cannot hold the player's files: " + why;
    return false;
  };
  std::error_code ec;
  auto status = std::filesystem::status(dir, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    return fail("it is a file, not a folder");
  std::string made;
  if (!Files::CreateDirectories(dir, &made)) return fail(made);
  // A file of our own name, made and removed at once, tells whether new files can be written.
  std::string probe = Files::Join(dir, ".write-check-" + std::to_string(::getpid()));
  // The x flag makes opening fail with EEXIST when the name is taken, which tells a leftover probe
  // from a folder that takes no files.
  std::FILE* f = std::fopen(probe.c_str(), "wx");
  if (!f && errno == EEXIST) {
    Files::Remove(probe);  // left by an earlier process with our number
    f = std::fopen(probe.c_str(), "wx");
  }
  if (!f)
    return fail(std::string("a new file cannot be made in it (") + std::strerror(errno) + ")");
  std::fclose(f);
  Files::Remove(probe);
  return true;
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
  // A relative argv0 is resolved against the current directory, so this must run before the
  // program changes it.
  gExecutableDir = ec ? "" : p.parent_path().string();
}

}  // namespace gs
