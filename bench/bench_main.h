#pragma once
// The main function of a benchmark program that needs a Qt application: the
// application on the platform the program runs on (offscreen unless
// QT_QPA_PLATFORM says otherwise), `prepare` before the benchmarks run and
// `finish` after them, while the application still lives (so it ends before
// the toolkit's own objects are torn down at exit).
#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <functional>

template <class Application>
int RunBenchmarksIn(int argc, char** argv, const std::function<void()>& prepare,
                    const std::function<void()>& finish = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (finish) finish();
  return 0;
}
