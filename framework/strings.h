// The framework's path constants. The data assets themselves are found by name in the resource
// folder (DataInstance), so these are for tools and for games that keep files of their own.
#pragma once

#include <string>

namespace quorvel {

class Strings {
 public:
  static constexpr const char* BaseDirectory = "Quorvel";
  static std::string DataPath();       // "Quorvel/Data"
  static std::string ResourcesPath();  // "Quorvel/Resources"
  static std::string GetResourcesPath(const std::string& fileName);
  static std::string GetAssetsPath(const std::string& path);  // "Assets/<path>"
};

}  // namespace quorvel
