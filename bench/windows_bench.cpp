// How long the desktop program takes to create and show its windows, and how long "&Calcular"
// of the default problem keeps the main window busy (headless, offscreen platform).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "ui/UMain.hpp"
#include "ui/help_window.hpp"
#include "ui/start_up.hpp"

namespace {

QString HelpFile() {
  return tav::FindHelpFile(QCoreApplication::applicationDirPath());
}

void BM_StartUpToMainWindowShown(benchmark::State& state) {
  for (auto _ : state) {
    tav::ProgramWindows windows = tav::CreateWindows(HelpFile());
    windows.Form1->show();
    if (!QTest::qWaitForWindowExposed(windows.Form1.get())) state.SkipWithError("not shown");
  }
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalcularDefaultProblem(benchmark::State& state) {
  tav::ProgramWindows windows = tav::CreateWindows(HelpFile());
  windows.Form1->show();
  if (!QTest::qWaitForWindowExposed(windows.Form1.get())) state.SkipWithError("not shown");
  for (auto _ : state) {
    windows.Form1->BitBtn4Click();
    QCoreApplication::processEvents();  // the pane repaints before the window is free again
  }
  if (windows.Form1->RichEdit1->document()->blockCount() != 83) {
    state.SkipWithError("the report did not arrive");
  }
}
BENCHMARK(BM_CalcularDefaultProblem)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tav::PrepareApplication(application);
  QTemporaryDir workDir;
  if (!workDir.isValid() || !QFile::copy(TAV_BANK_FILE, workDir.filePath("banco.ban"))) {
    std::fprintf(stderr, "cannot prepare a working directory with a copy of %s\n", TAV_BANK_FILE);
    return 2;
  }
  QDir::setCurrent(workDir.path());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
