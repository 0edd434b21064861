// File helpers, including the crash-safe replace (temporary file, fsync, rename).
#include "platform/services/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define GS_HAVE_POSIX 1
#endif

namespace gs {
namespace {
Files::FaultHook gFaultHook;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool WriteAndSync(const std::string& path, std::string_view text, std::string* error) {
#ifdef GS_HAVE_POSIX
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    SetError(error, "cannot open '" + path + "' for writing: " + std::strerror(errno));
    return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot write '" + path + "': " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetError(error, "cannot flush '" + path + "' to disk: " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, "cannot close '" + path + "': " + std::strerror(errno));
    return false;
  }
  return true;
#else
  return Files::WriteText(path, text, error);
#endif
}
}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open '" + path + "' for reading");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read '" + path + "'");
    return std::nullopt;
  }
  return ss.str();
}

bool Files::WriteText(const std::string& path, std::string_view text, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    SetError(error, "cannot open '" + path + "' for writing");
    return false;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    SetError(error, "cannot write '" + path + "'");
    return false;
  }
  return true;
}

bool Files::WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
  std::string temp = path + ".tmp";
  if (!WriteAndSync(temp, text, error)) {
    Remove(temp);
    return false;
  }
  if (gFaultHook && !gFaultHook(temp)) {
    SetError(error, "writing '" + path + "' was interrupted before the rename");
    return false;
  }
  if (!Rename(temp, path, error)) {
    Remove(temp);
    return false;
  }
#ifdef GS_HAVE_POSIX
  // Make the rename itself durable.
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#endif
  return true;
}

bool Files::AppendLine(const std::string& path, std::string_view line, std::string* error) {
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
  std::filesystem::rename(from, to, ec);
  if (ec) {
    SetError(error, "cannot rename '" + from + "' to '" + to + "': " + ec.message());
    return false;
  }
  return true;
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool Files::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    SetError(error, "cannot create folder '" + path + "': " + ec.message());
    return false;
  }
  return true;
}

std::string Files::Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

void Files::SetAtomicWriteFaultHook(FaultHook hook) {
  gFaultHook = std::move(hook);
}

}  // namespace gs
