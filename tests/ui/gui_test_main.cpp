// Runs the window suites, each named on the command line (all when none is), in a temporary
// working directory that holds a copy of the data bank, as the program's users have it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

#include "gui_test_support.hpp"
#include "ui/start_up.hpp"

// Factories of the window suites; main builds one object from each and runs it through QTest, in
// the order they are pushed below.
std::unique_ptr<QObject> MakeMainWindowTest();
std::unique_ptr<QObject> MakeCalculationTest();
std::unique_ptr<QObject> MakeEditorWindowTest();
std::unique_ptr<QObject> MakeHelpTest();
std::unique_ptr<QObject> MakeMenuBarTest();
std::unique_ptr<QObject> MakeCaseCommandsTest();
std::unique_ptr<QObject> MakeChartWindowTest();
std::unique_ptr<QObject> MakeFurnaceDialogTest();
std::unique_ptr<QObject> MakeTrainDialogTest();
std::unique_ptr<QObject> MakeLanguageTest();
std::unique_ptr<QObject> MakeStudyWindowTest();
std::unique_ptr<QObject> MakePlantViewsTest();
std::unique_ptr<QObject> MakeOperatingDialogTest();
std::unique_ptr<QObject> MakeWhatIfChartTest();

int main(int argc, char* argv[]) {
  // Settings the windows remember (the dialogs' last folder) go to a folder of the test's own.
  QTemporaryDir configDir;
  // The variable is set before the QApplication exists, so settings the windows save land in this
  // temporary folder; if the folder could not be made, the variable is left as it was.
  if (configDir.isValid()) qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
  QApplication application(argc, argv);
  tav::PrepareApplication(application);

  QTemporaryDir workDir;
  // Exit code 2 marks a setup failure, kept apart from 1, which means some test failed.
  if (!workDir.isValid() || !QFile::copy(TAV_BANK_FILE, workDir.filePath("banco.ban"))) {
    std::fprintf(stderr, "cannot prepare a working directory with a copy of %s\n", TAV_BANK_FILE);
    return 2;
  }
  // With this folder current, code that opens "banco.ban" by its relative name, as the furnace
  // tests do, reads this copy.
  QDir::setCurrent(workDir.path());

  QStringList arguments = QCoreApplication::arguments();
  QString only;
  // A first argument not starting with '-' is taken as one suite's class name and removed, so the
  // remaining arguments reach every qExec unchanged; for example "HelpTest -v2" runs only
  // HelpTest, with -v2.
  if (arguments.size() > 1 && !arguments[1].startsWith('-')) only = arguments.takeAt(1);

  std::vector<std::unique_ptr<QObject>> suites;
  suites.push_back(MakeMainWindowTest());
  suites.push_back(MakeCalculationTest());
  suites.push_back(MakeEditorWindowTest());
  suites.push_back(MakeHelpTest());
  suites.push_back(MakeMenuBarTest());
  suites.push_back(MakeCaseCommandsTest());
  suites.push_back(MakeChartWindowTest());
  suites.push_back(MakeFurnaceDialogTest());
  suites.push_back(MakeTrainDialogTest());
  suites.push_back(MakeLanguageTest());
  suites.push_back(MakeStudyWindowTest());
  suites.push_back(MakePlantViewsTest());
  suites.push_back(MakeOperatingDialogTest());
  suites.push_back(MakeWhatIfChartTest());
  // Created after the suites and kept alive across all of them, so a modal box that appears in any
  // suite with no BoxAnswerer alive is closed and fails that test.
  const tav::test::UnansweredBoxGuard guard;
  int failures = 0;
  bool found = false;
  for (const auto& suite : suites) {
    // The namespace is cut off: "tav::test::HelpTest" becomes "HelpTest", the form the
    // command-line argument is compared with.
    const QString name = QString(suite->metaObject()->className()).section("::", -1);
    if (!only.isEmpty() && only != name) continue;
    found = true;
    // qExec returns 0 only when every test function of the suite passed, so the sum stays 0 only
    // if all suites passed.
    failures += QTest::qExec(suite.get(), arguments);
  }
  // A name that matches no suite exits with 2, instead of reporting success with nothing run.
  if (!found) {
    std::fprintf(stderr, "no suite named %s\n", qPrintable(only));
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
