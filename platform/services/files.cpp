// File helpers: whole-file reads of regular files only, the crash-safe replace (a temporary file
// of its own, fsync, rename), and setting damaged files aside under numbered names.
#include "platform/services/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
// Reads, writes and moves files, reporting failure through the return value and an optional
// message. WriteAtomic puts the new text in a temporary file beside the target and then renames it
// over the target, so a failure before the rename leaves the old content in place. Temporary names
// carry the process id and a counter, which RemoveStaleTemporaries parses to find leftovers whose
// writer has gone. Builds without POSIX use streams instead, with no sync to disk and no cleanup
// of leftovers. The counter and the fault hook are globals shared without a lock.
#define GS_HAVE_POSIX 1
#endif

namespace gs {
namespace {
// Called with the temporary's name once it is written; returning false makes WriteAtomic stop
// before the rename.
Files::FaultHook gFaultHook;
unsigned long long gTemporaryCount = 0;  // per process: each safe replace gets a new name

void SetError(std::string* error, std::string text) {
  // Callers may pass null when they do not want the message.
  if (error) *error = std::move(text);
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

const char* KindText(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a directory";
    case std::filesystem::file_type::fifo:
      return "a FIFO (named pipe)";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

std::string NotRegular(const std::string& path, std::filesystem::file_type type) {
  return Quoted(path) + " is " + KindText(type) + ", not a regular file";
}

long long ProcessId() {
#ifdef GS_HAVE_POSIX
  return static_cast<long long>(::getpid());
#else
  return 0;
#endif
}

std::string TemporaryPrefix(const std::string& path) {
  // Process 4321 saving "a.json" first writes "a.json.tmp.4321.0". Creation and cleanup share this
  // prefix, so both follow a change here, but TemporaryOwner must match whatever comes after it.
  return path + ".tmp.";
}

#ifdef GS_HAVE_POSIX
std::filesystem::file_type TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return std::filesystem::file_type::regular;
  if (S_ISDIR(mode)) return std::filesystem::file_type::directory;
  if (S_ISFIFO(mode)) return std::filesystem::file_type::fifo;
  if (S_ISSOCK(mode)) return std::filesystem::file_type::socket;
  if (S_ISCHR(mode)) return std::filesystem::file_type::character;
  if (S_ISBLK(mode)) return std::filesystem::file_type::block;
  return std::filesystem::file_type::unknown;
}

constexpr int kCloseOnExec =
#ifdef O_CLOEXEC
    O_CLOEXEC;
#else
    // Adds nothing to the open flags on systems without the constant.
    0;
#endif

// Creates a temporary file beside PATH that no other process or earlier write uses.
int OpenNewTemporary(const std::string& path, std::string& temp, std::string* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter moves on with each attempt, so a name found taken is not tried again.
    temp = TemporaryPrefix(path) + std::to_string(ProcessId()) + "." +
           std::to_string(gTemporaryCount++);
    // O_EXCL makes the open fail if the name exists, so another writer's file is never truncated.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kCloseOnExec, 0644);
    if (fd >= 0) return fd;
    // Only a taken name is worth another try; a missing folder or a full disk would fail the same
    // way each time.
    if (errno != EEXIST) {
      SetError(error, "cannot open " + Quoted(temp) + " for writing: " + std::strerror(errno));
      return -1;
    }
  }
  SetError(error, "no free temporary name beside " + Quoted(path));
  return -1;
}

// Takes over fd and closes it on every path, so the caller must not close it again. The file
// itself stays after a failure, and the caller removes it.
bool WriteAndSync(int fd, const std::string& temp, std::string_view text, std::string* error) {
  const char* data = text.data();
  std::size_t left = text.size();
  // One write may accept fewer bytes than asked, so the loop goes on from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before the close, which could change errno.
      SetError(error, "cannot write " + Quoted(temp) + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // EINVAL and EROFS mean that the file does not support syncing, not that data was lost, so the
  // write still counts.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetError(error, "cannot flush " + Quoted(temp) + " to disk: " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  // Some file systems report a failed write only at close, so the result has to be checked before
  // the rename.
  if (::close(fd) != 0) {
    SetError(error, "cannot close " + Quoted(temp) + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

// Whether a process with this id is still running (one we may not signal is running too).
bool ProcessRuns(long long pid) {
  // kill gives 0 and negative ids a group meaning, and an id too large for pid_t would be cut down
  // to some other process. With a 32-bit pid_t, 4294967301 would turn into 5.
  if (pid <= 0 || pid != static_cast<long long>(static_cast<pid_t>(pid))) return false;
#ifdef __EMSCRIPTEN__
  // Every other owner counts as running here, so cleanup removes only this process's own files.
  return true;
#else
  // Signal 0 delivers nothing and only checks that the process exists; ESRCH alone means it does
  // not.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}
#endif

// The process id in a temporary's name ("<pid>.<n>" after the prefix), or -1.
long long TemporaryOwner(std::string_view rest) {
  auto dot = rest.find('.');
  // At most 18 digits are accepted, which keeps the sum below within a long long.
  if (dot == 0 || dot == std::string_view::npos || dot > 18) return -1;
  long long pid = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  // "4321.0" yields 4321, while "4321." and "4321.0.bak" yield -1, so files that merely share the
  // prefix are left alone.
  std::string_view count = rest.substr(dot + 1);
  if (count.empty()) return -1;
  for (char c : count)
    if (c < '0' || c > '9') return -1;
  return pid;
}
}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw for a failed lookup; it returns false.
  return std::filesystem::exists(path, ec);
}

FileKind Files::KindOf(const std::string& path) {
  std::error_code ec;
  // Links are followed, so a link to a file is Regular and a dangling one is Missing. A lookup
  // that fails for another reason falls to Other.
  switch (std::filesystem::status(path, ec).type()) {
    case std::filesystem::file_type::not_found:
      return FileKind::Missing;
    case std::filesystem::file_type::regular:
      return FileKind::Regular;
    case std::filesystem::file_type::directory:
      return FileKind::Directory;
    default:
      return FileKind::Other;
  }
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error) {
#ifdef GS_HAVE_POSIX
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | kCloseOnExec);
  if (fd < 0) {
    SetError(error, "cannot open " + Quoted(path) + " for reading: " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  // Checks the open descriptor rather than the path, so the file checked is the very one that is
  // read.
  if (::fstat(fd, &st) != 0) {
    SetError(error, "cannot read " + Quoted(path) + ": " + std::strerror(errno));
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, NotRegular(path, TypeOfMode(st.st_mode)));
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  // The size only saves reallocations; the loop reads until end of file, so a file that grows
  // meanwhile or reports size 0 is still read.
  if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot read " + Quoted(path) + ": " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
#else
  std::error_code ec;
  auto type = std::filesystem::status(path, ec).type();
  // A missing file passes on to the open below, which reports it.
  if (type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::not_found) {
    SetError(error, NotRegular(path, type));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + Quoted(path) + " for reading");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read " + Quoted(path));
    return std::nullopt;
  }
  return ss.str();
#endif
}

bool Files::WriteText(const std::string& path, std::string_view text, std::string* error) {
  // Truncates on opening, so a failure after this point has already lost the old content;
  // WriteAtomic is the way to keep it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    SetError(error, "cannot open '" + path + "' for writing");
    return false;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushed before the check, because an error in the destructor's flush would go unnoticed.
  out.flush();
  if (!out) {
    SetError(error, "cannot write '" + path + "'");
    return false;
  }
  return true;
}

bool Files::WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
  std::error_code ec;
  auto type = std::filesystem::status(path, ec).type();
  // A missing target is accepted, as a first save has nothing to replace. Without this check the
  // rename could put a regular file in place of a FIFO or a device.
  if (type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::not_found) {
    SetError(error, NotRegular(path, type) + "; it is left as it is");
    return false;
  }
  std::string temp;
#ifdef GS_HAVE_POSIX
  int fd = OpenNewTemporary(path, temp, error);
  if (fd < 0) return false;
  if (!WriteAndSync(fd, temp, text, error)) {
    Remove(temp);
    return false;
  }
#else
  temp =
      TemporaryPrefix(path) + std::to_string(ProcessId()) + "." + std::to_string(gTemporaryCount++);
  if (!WriteText(temp, text, error)) {
    Remove(temp);
    return false;
  }
#endif
  // The temporary is deliberately not removed here, so an interrupted write leaves the same trace
  // as a crash and RemoveStaleTemporaries has something to find.
  if (gFaultHook && !gFaultHook(temp)) {
    SetError(error, "writing '" + path + "' was interrupted before the rename");
    return false;
  }
  // The temporary lies in the target's folder, so the rename stays within one file system and
  // replaces the target in a single step.
  if (!Rename(temp, path, error)) {
    Remove(temp);
    return false;
  }
#ifdef GS_HAVE_POSIX
  // Make the rename itself durable.
  // The folder is named by appending to an empty string rather than assigning a literal: GCC 12
  // sees a false overlap in the literal assignment (-Wrestrict) once it is inlined here.
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path, so the current folder is synced.
  if (dir.empty()) dir.push_back('.');
  int dfd = ::open(dir.c_str(), O_RDONLY | kCloseOnExec);
  // The new content is already in place, so failing to open or sync the folder does not fail the
  // save.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#endif
  return true;
}

void Files::RemoveStaleTemporaries(const std::string& path) {
#ifdef GS_HAVE_POSIX
  const std::filesystem::path target(path);
  // Built from the file name alone, since it is compared with names inside the folder.
  const std::string prefix = TemporaryPrefix(target.filename().string());
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  // Collected first and removed afterwards, so the folder does not change while it is being
  // listed.
  std::vector<std::filesystem::path> stale;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const long long owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
    if (owner < 0) continue;
    // This process has no save under way while it loads, so its own leftovers are stale too.
    if (owner == ProcessId() || !ProcessRuns(owner)) stale.push_back(it->path());
  }
  for (const auto& file : stale) std::filesystem::remove(file, ec);
#else
  (void)path;
#endif
}

// Tries the plain tag first, then numbered names. With tag ".bad" and keep 3, "a" goes to "a.bad",
// then "a.bad.1", then "a.bad.2"; once all three exist, the last is replaced and the older ones
// stay.
std::optional<std::string> Files::SetAside(const std::string& path, std::string_view tag, int keep,
                                           std::string* error) {
  if (keep < 1) keep = 1;
  std::string aside;
  for (int i = 0; i < keep; ++i) {
    // Built by appending, for the same GCC 12 false -Wrestrict as above.
    aside.assign(path).append(tag);
    if (i > 0) aside.append(1, '.').append(std::to_string(i));
    std::error_code ec;
    // Looks at the link itself, so a dangling link also counts as a taken name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
  }
  if (!Rename(path, aside, error)) return std::nullopt;
  return aside;
}

bool Files::AppendLine(const std::string& path, std::string_view line, std::string* error) {
  // Append mode creates a missing file and puts each write at the end.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    SetError(error, "cannot open '" + path + "' for appending");
    return false;
  }
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.put('\n');
  out.flush();
  if (!out) {
    SetError(error, "cannot append to '" + path + "'");
    return false;
  }
  return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  // An existing file at the destination is replaced, which WriteAtomic and SetAside depend on.
  std::filesystem::rename(from, to, ec);
  if (ec) {
    SetError(error, "cannot rename '" + from + "' to '" + to + "': " + ec.message());
    return false;
  }
  return true;
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  // False both when there was nothing to remove and when removal failed.
  return std::filesystem::remove(path, ec);
}

bool Files::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Judged by ec and not by the return value, which is also false when the folders already exist.
  if (ec) {
    SetError(error, "cannot create folder '" + path + "': " + ec.message());
    return false;
  }
  return true;
}

std::string Files::Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // An absolute name replaces dir instead of being appended to it.
  return (std::filesystem::path(dir) / name).string();
}

void Files::SetAtomicWriteFaultHook(FaultHook hook) {
  // An empty hook switches the fault check off again.
  gFaultHook = std::move(hook);
}

}  // namespace gs
