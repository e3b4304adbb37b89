/*
 * Gives tests a calculation run in a fresh directory per test, plus a front end that records each
 * callback the run makes. SetUp builds the directory name from the process id, suite and test
 * name, resets the problem to its defaults and points the options at that directory. Run resets
 * the recorder, loads the bank and executes with the given pressure and temperature text. TearDown
 * deletes the directory, and ReportLines splits report bytes on CR LF.
 */
#pragma once
// A calculation run in a working directory of its own, with a front end that records what the run
// hands it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run/calculation_run.hpp"

namespace tav::testing {

struct RecordingFrontEnd : RunFrontEnd {
  std::vector<std::string> events;  // "failure: <message>", "report", "traces closed"
  std::string report;
  std::string viewerAtClose;  // the trace files as they were when the run closed them
  std::string messagesAtClose;

  void ShowSolveFailure(std::string_view message) override {
    events.push_back("failure: " + std::string(message));
  }
  void ShowReport(std::string_view bytes) override {
    events.emplace_back("report");
    report = bytes;
  }
  void TraceFilesClosed(const std::filesystem::path& viewer,
                        const std::filesystem::path& messages) override {
    events.emplace_back("traces closed");
    // Reads both files at the moment of the callback, so the record holds their contents as the
    // run closed them; a file that cannot be opened reads as "<missing>".
    viewerAtClose = ReadFile(viewer);
    messagesAtClose = ReadFile(messages);
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// Lines of a report without their CR LF ends; fails the test on a line without one.
inline std::vector<std::string> ReportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    // A trailing piece without CR LF is still kept as a line after the failure is recorded, so a
    // caller's line count includes it.
    if (end == std::string::npos) {
      ADD_FAILURE() << "line without CR LF at byte " << start;
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // Steps past the two bytes of CR LF; "a\r\nb\r\n" gives "a" and "b", and the loop ends with
    // start 6 equal to the size.
    start = end + 2;
  }
  return lines;
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    workDir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("tavirelo-run-") + std::to_string(::getpid()) + "-" +
                info->test_suite_name() + "-" + info->name());
    // Clears leftovers from an earlier run with the same process id and names before creating the
    // directory, so the test starts empty.
    std::filesystem::remove_all(workDir_);
    std::filesystem::create_directories(workDir_);
    problem_.SetDefaults();
    options_.WorkDir = workDir_;
    options_.BankPath = TAV_BANK_FILE;
  }
  void TearDown() override { std::filesystem::remove_all(workDir_); }

  RunResults Run(std::string_view pressure = "     1.0000",
                 std::string_view temperature = "  1000.0000") {
    // A fresh recorder on each call keeps events from an earlier Run in the same test from
    // accumulating.
    frontEnd_ = RecordingFrontEnd{};
    CalculationRun run(problem_, options_);
    run.LoadBank();
    return run.Execute(InputsFromFields(problem_, pressure, temperature), frontEnd_);
  }

  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(workDir_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  std::filesystem::path workDir_;
  ProblemState problem_;
  RunOptions options_;
  RecordingFrontEnd frontEnd_;
};

}  // namespace tav::testing
