// Files: whole-file reads and writes, and the safe replace used for records that must survive a
// crash (write a temporary file beside the target, flush it to disk, rename it over the target).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class Files {
 public:
  static bool Exists(const std::string& path);
  static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
  // Plain write (truncate + write). False with a message on failure.
  static bool WriteText(const std::string& path, std::string_view text,
                        std::string* error = nullptr);
  // Crash-safe replace: PATH either keeps its old content or has the new content, never half.
  static bool WriteAtomic(const std::string& path, std::string_view text,
                          std::string* error = nullptr);
  static bool AppendLine(const std::string& path, std::string_view line,
                         std::string* error = nullptr);
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool Remove(const std::string& path);
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
  static std::string Join(const std::string& dir, const std::string& name);

  // Test hook: called between writing the temporary file and renaming it; returning false makes
  // WriteAtomic stop there (as a crash would) and report failure.
  using FaultHook = std::function<bool(const std::string& tempPath)>;
  static void SetAtomicWriteFaultHook(FaultHook hook);
};

}  // namespace gs
