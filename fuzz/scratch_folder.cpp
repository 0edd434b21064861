// The fuzz targets' scratch folder.
#include "fuzz/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/services/paths.h"

namespace fuzz {

// Gives the process a private folder and points the platform's data and resource paths at it, so
// that loaders read what Write puts there. Clear empties the folder between inputs but leaves it
// in place, since those paths still name it.
ScratchFolder::ScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/gs-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so afterwards the string holds the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  _path = pattern;
  gs::Log::MuteStderr(true);
  gs::Paths::SetDataFolder(_path);
  gs::Paths::SetResourceFolder(_path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // With ec, a file-system failure is not thrown out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

std::string ScratchFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  return Write(name, AsText(bytes));
}

std::string ScratchFolder::Write(std::string_view name, std::string_view text) const {
  std::filesystem::path file = std::filesystem::path(_path) / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.string();
}

void ScratchFolder::Clear() const {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(_path, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
