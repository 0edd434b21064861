// The framework's path constants, joined with the platform's path join.
#include "framework/strings.h"

#include "platform/services/files.h"

namespace quorvel {

std::string Strings::DataPath() {
  return gs::Files::Join(BaseDirectory, "Data");
}
std::string Strings::ResourcesPath() {
  return gs::Files::Join(BaseDirectory, "Resources");
}
std::string Strings::GetResourcesPath(const std::string& fileName) {
  return gs::Files::Join(ResourcesPath(), fileName);
}
std::string Strings::GetAssetsPath(const std::string& path) {
  return gs::Files::Join("Assets", path);
}

}  // namespace quorvel
