// Where things live: the persistent data folder (the player record, stored settings, the
// analytics log) and the resource folder (JSON data assets installed beside the binary).
#pragma once

#include <string>

namespace gs {

class Paths {
 public:
  // The data folder: set by --data-dir, else $XDG_DATA_HOME/NAME or ~/.local/share/NAME, with
  // NAME the app's folder name. Created when missing.
  static const std::string& DataFolder();
  // The name of the app's folder in the user's data home (the app sets it before anything runs).
  static void SetAppFolderName(std::string name);
  static void SetDataFolder(std::string dir);
  // Whether the data folder can hold the player's files: it exists (it is made when missing), is
  // a folder and takes a new file. False with a message that names the folder and the problem.
  static bool CheckDataFolder(std::string* error);
  // The resource folder: `resources/` beside the binary, else the source tree's resources/.
  static const std::string& ResourceFolder();
  static void SetResourceFolder(std::string dir);
  // Called by main() with argv[0] so the resource folder beside the binary can be found.
  static void SetExecutablePath(const std::string& argv0);
};

}  // namespace gs
