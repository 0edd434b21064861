// A scratch folder for the fuzz targets: a fresh temporary folder made once per fuzzing process,
// used as the data folder and as the resource folder, emptied after each input and removed when
// the process ends, so a target writes nothing outside it. The engine's log is kept off stderr
// (a fuzzer runs millions of inputs; the loaders' messages are not what is looked at).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return _path; }
  // Writes BYTES to NAME inside the folder (sub-folders are made) and returns its full path.
  std::string Write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  std::string Write(std::string_view name, std::string_view text) const;
  // Removes everything inside the folder (whatever a loader set aside or left there).
  void Clear() const;

 private:
  std::string _path;
};

// The fuzzer's input as text.
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace fuzz
