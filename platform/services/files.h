// Files: whole-file reads and writes, and the safe replace used for records that must survive a
// crash (write a temporary file beside the target, flush it to disk, rename it over the target).
//
// Only regular files are read or replaced: a directory, FIFO, socket or device at the path is
// refused with an error that says what it is (a FIFO is never opened in a way that could block),
// and it is left where it is. The temporary file of a safe replace has a name of its own per
// process and write ("Player.json.tmp.<pid>.<n>"), so two programs saving into one folder never
// write into each other's temporary file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

enum class FileKind { Missing, Regular, Directory, Other };

class Files {
 public:
  static bool Exists(const std::string& path);
  // What is at PATH (following a symbolic link), without opening it. Other when it cannot be
  // told (no permission to look into the folder).
  static FileKind KindOf(const std::string& path);
  // The whole content of the regular file PATH; nothing, with a message naming the path and the
  // reason, when it is missing, cannot be opened or read, or is not a regular file.
  static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
  // Plain write (truncate + write). False with a message on failure.
  static bool WriteText(const std::string& path, std::string_view text,
                        std::string* error = nullptr);
  // Crash-safe replace: PATH either keeps its old content or has the new content, never half.
  // Refused (false, with a message) when something other than a regular file is at PATH.
  static bool WriteAtomic(const std::string& path, std::string_view text,
                          std::string* error = nullptr);
  // Removes the temporary files that safe replaces of PATH left behind in processes that are gone
  // (killed during a save). Temporaries of other running programs are left alone.
  static void RemoveStaleTemporaries(const std::string& path);
  // Moves the file at PATH aside under the first free name of PATH + TAG, PATH + TAG + ".1", ...
  // PATH + TAG + "." + (KEEP - 1); when all KEEP names are taken the last one is replaced, so the
  // first damaged files are kept and the newest is always there. Returns the new name, or nothing
  // (with a message) when the rename fails.
  static std::optional<std::string> SetAside(const std::string& path, std::string_view tag,
                                             int keep, std::string* error = nullptr);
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
