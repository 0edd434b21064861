// Runs the real program to its end for a test, through the shell, and hands back its exit code
// and everything it printed (stdout and stderr together).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace apptest {

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Runs PROGRAM with ARGS (each quoted for the shell), after ENVIRONMENT ("NAME=value ..."), and
// waits for it. A program killed by a signal gives 128 + the signal, as a shell reports it.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& environment = "") {
  std::string command = environment + " '" + program + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>&1";
  Outcome out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.output.append(buffer, n);
  int status = ::pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

}  // namespace apptest
