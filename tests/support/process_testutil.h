#pragma once
// Helpers for tests of programs that other programs start.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Whether the process has ended within a second (a killed process dies a moment after the signal).
inline bool ProcessGone(pid_t pid) {
  for (int i = 0; i < 100; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
    if (::kill(pid, 0) != 0) return true;
    // A child of another parent may linger as a zombie until reaped: it is dead all the same.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    const auto close = stat.rfind(')');
    if (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0) return true;
  }
  return false;
}
