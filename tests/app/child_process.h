// A child process for tests that run the real glamstream binary: started with its output sent to
// a file, watched through a process file descriptor (so a test can wait on it with poll next to
// other descriptors, never sleeping), killed with a signal, and reaped.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace apptest {

class ChildProcess {
 public:
  // Starts PROGRAM with ARGS (not counting the program itself); stdout and stderr go to OUTPUT.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& output);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return _pid > 0; }
  // Readable (for poll) once the child has ended.
  int exitDescriptor() const { return _pidfd; }
  void Kill(int signal);
  // Waits for the child to end and returns its wait status.
  int Wait();

 private:
  pid_t _pid = -1;
  int _pidfd = -1;
  std::optional<int> _status;
};

}  // namespace apptest
