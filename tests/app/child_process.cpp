// Starting, watching and killing a child process.
#include "tests/app/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawn, opens a pidfd for it, and signals and reaps it by pid. Wait
// stores the result in _status, after which Kill and the destructor's kill do nothing, so no
// signal reaches a reaped pid.
extern char** environ;

namespace apptest {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& output) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // These pointers borrow from argv's strings, so argv must be complete before this loop and
  // outlive the spawn.
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1, whose file and offset stderr then shares.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, raw.data(), environ) != 0) _pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (_pid > 0) _pidfd = static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0));
}

ChildProcess::~ChildProcess() {
  if (_pid > 0 && !_status) {
    // Without the kill, Wait would block until the child ended by itself.
    Kill(SIGKILL);
    Wait();
  }
  if (_pidfd >= 0) ::close(_pidfd);
}

void ChildProcess::Kill(int signal) {
  if (_pid > 0 && !_status) ::kill(_pid, signal);
}

int ChildProcess::Wait() {
  if (_status) return *_status;
  int status = 0;
  while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _status = status;
  return status;
}

}  // namespace apptest
