#pragma once
// Running a program to completion and measuring it, for the whole-process benchmarks.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct Sample {
  double seconds = 0;       // wall time from start to exit
  long peakKb = 0;          // peak resident memory
  int status = -1;          // exit status, -1 when it did not exit normally
  double markSeconds = -1;  // wall time from start to the marked line; -1 when none came
  long markPeakKb = -1;     // peak resident memory when that line came; -1 when not known
  long markCodeKb = -1;     // resident code of the program's own folder then; -1 when not known
};

inline std::vector<char*> ArgvOf(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for the program started at `start` to end, and notes its time, peak memory and status.
inline void WaitFor(pid_t pid, std::chrono::steady_clock::time_point start, Sample& s) {
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0)
    return;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s.peakKb = usage.ru_maxrss;
  s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With `quiet` the program's output goes nowhere.
inline Sample RunOnce(const std::vector<std::string>& command, bool quiet = false) {
  std::vector<char*> argv = ArgvOf(command);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  Sample s;
  WaitFor(pid, start, s);
  return s;
}

// A running process's peak resident memory so far (VmHWM), or -1.
inline long PeakKbOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atol(line.c_str() + 6);
  }
  return -1;
}

// How much of the code mapped from files in `folder` (the program and any module beside it) a
// running process has resident, or -1.
inline long CodeKbOf(pid_t pid, const std::string& folder) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  long kb = -1;
  bool counted = false;
  while (std::getline(maps, line)) {
    const size_t path = line.find(" /");
    if (line.find(' ') < line.find(':') && line.find('-') < line.find(' ')) {
      // A mapping's own line: "start-end perms offset device inode path".
      counted = line.find(" r-xp ") != std::string::npos && path != std::string::npos &&
                line.compare(path + 1, folder.size() + 1, folder + "/") == 0;
    } else if (counted && line.rfind("Rss:", 0) == 0) {
      kb = std::max(kb, 0L) + std::atol(line.c_str() + 4);
    }
  }
  return kb;
}

// Runs the program with its standard error read here, and notes when the first line containing
// `mark` arrives: a program says that way when it reached the moment being measured. Its standard
// output goes nowhere.
inline Sample RunUntilMark(const std::vector<std::string>& command, const std::string& mark) {
  std::vector<char*> argv = ArgvOf(command);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  Sample s;
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    if (s.markSeconds >= 0)
      continue;
    // Only whole lines count, so a mark split between two reads is still found.
    pending.append(buffer, static_cast<size_t>(n));
    const size_t lineEnd = pending.rfind('\n');
    if (lineEnd != std::string::npos && pending.find(mark) < lineEnd) {
      s.markSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      s.markPeakKb = PeakKbOf(pid);
      s.markCodeKb = CodeKbOf(pid, command[0].substr(0, command[0].rfind('/')));
    }
    if (lineEnd != std::string::npos)
      pending.erase(0, lineEnd + 1);
  }
  close(pipeEnds[0]);
  WaitFor(pid, start, s);
  return s;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
