// The kinds of file a record or settings loader must refuse and keep as they are: a folder, a
// FIFO and a file without read permission in the file's place, each with what the refusal says
// and how to tell it was left alone.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/files.h"

namespace gs::testing {

struct RefusedFileCase {
  const char* name;
  // Puts the thing at PATH; false when this user can read it anyway (root reads anything).
  std::function<bool(const std::string& path)> make;
  const char* said;  // part of the logged reason
  std::function<bool(const std::string& path)> unchanged;
};

inline void PrintTo(const RefusedFileCase& c, std::ostream* os) {
  *os << c.name;
}

// The cases, the unreadable file holding CONTENT.
inline std::vector<RefusedFileCase> RefusedFileCases(const std::string& content) {
  namespace fs = std::filesystem;
  return {
      {"Folder", [](const std::string& p) { return fs::create_directory(p); }, "is a directory",
       [](const std::string& p) { return fs::is_directory(p); }},
      {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "is a FIFO",
       [](const std::string& p) { return fs::is_fifo(p); }},
      {"Unreadable",
       [content](const std::string& p) {
         std::ofstream(p) << content;
         fs::permissions(p, fs::perms::none);
         return !Files::ReadText(p).has_value();
       },
       "Permission denied",
       [content](const std::string& p) {
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         return Files::ReadText(p) == content;
       }},
  };
}

}  // namespace gs::testing
