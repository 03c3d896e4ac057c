#include "childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

// The watchdog of one run, in the child that fork() made: it leads a
// process group of its own, starts the program in it and waits. When the
// program ends, the watchdog ends the same way; when the process that started
// it ends, however it ends (killed included), the kernel tells the watchdog
// (a parent-death signal) and it kills the whole group, the program and
// whatever the program started (LibreOffice's launcher, for one, runs the
// office in a process of its own). Only async-signal-safe calls from here on:
// the parent may have had other threads.
[[noreturn]] void RunWatchdog(char* const argv[], const char* outputName, pid_t parent, int errorFd) {
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGTERM);
  sigaddset(&watched, SIGCHLD);
  sigprocmask(SIG_BLOCK, &watched, nullptr);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &byDefault, nullptr);
  setpgid(0, 0);
  // The parent may have ended before the signal was asked for: then nobody waits for the run.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);

  const pid_t program = _Fork();
  if (program == 0) {
    for (const int reset : {SIGPIPE, SIGTERM, SIGINT}) sigaction(reset, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outputName, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in >= 0 && out >= 0 && dup2(in, 0) == 0 && dup2(out, 1) == 1 && dup2(out, 2) == 2) {
      if (in > 2) close(in);
      if (out > 2) close(out);
      execve(argv[0], argv, environ);
    }
    const int error = errno;
    (void)!write(errorFd, &error, sizeof error);
    _exit(127);
  }
  close(errorFd);
  if (program < 0) _exit(126);
  for (;;) {
    const int caught = sigwaitinfo(&watched, nullptr);
    if (caught == SIGTERM) {
      kill(0, SIGKILL);  // the group, the watchdog included
      _exit(126);
    }
    int status = 0;
    if (caught != SIGCHLD || waitpid(program, &status, WNOHANG) != program) continue;
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    // Killed by a signal: the watchdog dies of the same one, so the caller sees how the program ended.
    const int killer = WTERMSIG(status);
    sigaction(killer, &byDefault, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, killer);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    kill(getpid(), killer);
    _exit(128 + killer);
  }
}

// Forks the watchdog of `argv` and learns whether the program started: its
// start error comes back through a pipe that a started program closes
// unwritten. Returns the watchdog's process number (-1 when there is none)
// and sets `startError`.
pid_t StartWatchdog(std::vector<char*>& argv, const std::string& outputName, int& startError) {
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    startError = errno;
    return -1;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(errorPipe[0]);
    RunWatchdog(argv.data(), outputName.c_str(), parent, errorPipe[1]);
  }
  const int forkError = errno;
  if (pid > 0) setpgid(pid, pid);  // as the watchdog does, so the group is there whichever runs first
  close(errorPipe[1]);
  startError = 0;
  if (pid > 0) {
    ssize_t got;
    while ((got = read(errorPipe[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof startError)) startError = 0;
  } else {
    startError = forkError;
  }
  close(errorPipe[0]);
  return pid;
}

// Waits until the watchdog `pid` has ended or `timeout` has passed (true:
// it ran too long). The watchdog is waited for without being reaped, so its
// number (the group's) cannot pass to another process before the group is
// killed.
bool OutlivesTimeout(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    siginfo_t info{};
    const int waited = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((waited == 0 && info.si_pid == pid) || (waited < 0 && errno != EINTR)) return false;
    if (std::chrono::steady_clock::now() >= deadline) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string dirs = path;
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string dir = to == from ? std::string(".") : dirs.substr(from, to - from);
    const std::string candidate = dir + "/" + name;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    from = to + 1;
  }
  return {};
}

bool TChildOutcome::Exited() const {
  return WIFEXITED(Status);
}

int TChildOutcome::ExitCode() const {
  return WEXITSTATUS(Status);
}

int TChildOutcome::Signal() const {
  return WTERMSIG(Status);
}

TChildOutcome RunChildProcess(const std::vector<std::string>& args, const std::string& outputName,
                              std::chrono::milliseconds timeout) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  TChildOutcome outcome;
  const pid_t pid = StartWatchdog(argv, outputName, outcome.StartError);
  if (pid < 0) return outcome;
  outcome.TimedOut = OutlivesTimeout(pid, timeout);
  // Whatever way it ended, nothing of the group is left running.
  kill(-pid, SIGKILL);
  while (waitpid(pid, &outcome.Status, 0) < 0 && errno == EINTR) {
  }
  return outcome;
}
