#pragma once
// Running another program as a child process and watching it to its end:
// the program reads nothing (its input is the null device), its output and
// errors go to one file, and it runs at most a given time. Neither the
// program nor anything it starts outlives the run: whatever way the run
// ends, every process left in the program's process group is killed, and
// when this process ends first (killed included), a watchdog kills them.
#include <chrono>
#include <string>
#include <vector>

// The full name of an executable `name` on the PATH (an empty entry is the
// current folder), or "" when there is none.
std::string FindOnPath(const std::string& name);

// How a run ended.
struct TChildOutcome {
  // The operating system's error number when the program could not be
  // started (none of it ran then), else 0.
  int StartError = 0;
  // The program ran longer than it was given and was killed.
  bool TimedOut = false;
  // The wait status, as waitpid gives it, of a program that ended by itself.
  int Status = 0;

  bool Exited() const;   // it ended by exiting,
  int ExitCode() const;  // with this code;
  int Signal() const;    // else the signal that ended it
};

// Runs the program args[0] (a full name: the PATH is not searched) with the
// arguments after it, with standard output and errors going to the file
// `outputName` (created or emptied), and waits for it at most `timeout`.
// Only async-signal-safe calls run between fork and exec, so this may be
// called while other threads run.
TChildOutcome RunChildProcess(const std::vector<std::string>& args, const std::string& outputName,
                              std::chrono::milliseconds timeout);
