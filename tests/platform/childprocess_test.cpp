/*
 * Runs child programs through RunChildProcess and checks the TChildOutcome it returns: the start
 * error as an errno value, the timeout flag, and either the exit code or the ending signal. The
 * program's output goes to a named file that each run empties first. FindOnPath is checked against
 * a PATH the test sets for itself and then restores.
 */
#include "childprocess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "support/file_testutil.h"
#include "support/process_testutil.h"

namespace {

using std::chrono::milliseconds;

// Every script runs under /bin/sh -c, so the outcome reports the shell's own exit status or
// signal; ten seconds is far more than these scripts need.
TChildOutcome RunShell(const std::string& script, const std::string& outputName,
                       milliseconds timeout = milliseconds(10000)) {
  return RunChildProcess({"/bin/sh", "-c", script}, outputName, timeout);
}

}  // namespace

TEST(ChildProcess, ExitCodeOutputAndSignal) {
  TTempDir dir;
  const std::string output = dir.File("output");
  // Both channels go to the file in the order written; the input is empty, not the test's own.
  TChildOutcome run = RunShell("echo out; echo err >&2; read line; echo \"[$line]\"; exit 7", output);
  EXPECT_EQ(run.StartError, 0);
  EXPECT_FALSE(run.TimedOut);
  EXPECT_TRUE(run.Exited());
  EXPECT_EQ(run.ExitCode(), 7);
  EXPECT_EQ(ReadBytes(output), "out\nerr\n[]\n");

  // Ended by a signal, the program is reported so; the file is emptied for each run.
  run = RunShell("kill -TERM $$", output);
  EXPECT_FALSE(run.TimedOut);
  EXPECT_FALSE(run.Exited());
  EXPECT_EQ(run.Signal(), SIGTERM);
  EXPECT_EQ(ReadBytes(output), "");
}

// The script writes the shell's process id and the background sleep's id to files before it waits.
// With a 300 ms limit the run must end well under five seconds, so the timeout cannot have waited
// out the 60-second sleep, and both recorded ids are checked afterwards.
TEST(ChildProcess, ATimeoutKillsTheProgramAndWhatItStarted) {
  TTempDir dir;
  const auto start = std::chrono::steady_clock::now();
  const TChildOutcome run =
      RunShell("echo $$ > '" + dir.File("shell") + "'; sleep 60 & echo $! > '" + dir.File("child") + "'; wait",
               dir.File("output"), milliseconds(300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(run.StartError, 0);
  EXPECT_TRUE(run.TimedOut);
  EXPECT_TRUE(ProcessGone(std::stoi(ReadBytes(dir.File("shell")))));
  EXPECT_TRUE(ProcessGone(std::stoi(ReadBytes(dir.File("child")))));
}

TEST(ChildProcess, AProgramThatIsNotThereOrNotExecutable) {
  TTempDir dir;
  WriteBytes(dir.File("prog"), "#!/bin/sh\nexit 0\n");
  ::chmod(dir.File("prog").c_str(), 0755);
  WriteBytes(dir.File("data"), "#!/bin/sh\nexit 0\n");
  ::chmod(dir.File("data").c_str(), 0644);

  const TChildOutcome missing = RunChildProcess({dir.File("none")}, dir.File("output"), milliseconds(10000));
  EXPECT_EQ(missing.StartError, ENOENT);
  EXPECT_FALSE(missing.TimedOut);
  // The same script text, but with mode 0644 and so without an execute bit, fails to start with
  // EACCES, while the 0755 copy below starts and exits 0.
  EXPECT_EQ(RunChildProcess({dir.File("data")}, dir.File("output"), milliseconds(10000)).StartError, EACCES);
  const TChildOutcome started = RunChildProcess({dir.File("prog")}, dir.File("output"), milliseconds(10000));
  EXPECT_EQ(started.StartError, 0);
  EXPECT_TRUE(started.Exited() && started.ExitCode() == 0);

  // Only executable plain files are found on the PATH, in the order of its folders.
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::setenv("PATH", ("/nonexistent:" + dir.Path() + ":/bin").c_str(), 1);
  EXPECT_EQ(FindOnPath("prog"), dir.File("prog"));
  EXPECT_EQ(FindOnPath("data"), "");
  EXPECT_EQ(FindOnPath("sh"), "/bin/sh");
  EXPECT_EQ(FindOnPath("none"), "");
  ::unsetenv("PATH");
  EXPECT_EQ(FindOnPath("sh"), "");
  // PATH is put back only when it was set before; otherwise it is left unset.
  if (old) ::setenv("PATH", saved.c_str(), 1);
}
