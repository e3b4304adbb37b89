// The examples' JSON outputs against stored ones (tests/data/reference-outputs): every number
// within 1e-13 relative (or 1e-300 absolute; the air searches 1e-12, see cases.txt), every
// string, count and status the same. The
// arithmetic may change by rounding (the exponential, the logarithm, the order of the threads);
// anything more shows here. With TAV_WRITE_REFERENCE_OUTPUTS=1 in the environment the test writes
// the files instead, for a deliberate change of the results; TAV_REFERENCE_CLI then names the
// program that writes them (a build of the commit before the change), this build's by default.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kReferenceDir = fs::path(TAV_TEST_DATA_DIR) / "reference-outputs";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  std::string File;
  double Tolerance = 1e-13;  // relative
  std::vector<std::string> Arguments;
};

std::string Substituted(std::string word) {
  const std::pair<std::string, std::string> names[] = {
      {"{examples}", std::string(TAV_SOURCE_DIR) + "/examples"}, {"{bank}", TAV_BANK_FILE}};
  for (const auto& [name, value] : names)
    for (auto at = word.find(name); at != std::string::npos; at = word.find(name))
      word.replace(at, name.size(), value);
  return word;
}

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  std::istringstream lines(ReadFile(kReferenceDir / "cases.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Case c;
    words >> c.File;
    for (std::string word; words >> word;) {
      if (c.Arguments.empty() && word[0] == '~')
        c.Tolerance = std::stod(word.substr(1));
      else
        c.Arguments.push_back(Substituted(word));
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// Runs the program without a shell in `dir` and gives its standard output; its exit status in
// `status`.
std::string RunCli(const std::vector<std::string>& arguments, const fs::path& dir, int& status,
                   const char* program = TAV_CLI) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  std::string path = program;
  argv.push_back(path.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path outPath = dir / "stdout";
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    setenv("TMPDIR", dir.c_str(), 1);
    alarm(300);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
  return ReadFile(outPath);
}

// Differences between the two documents, each with its place; at most 20 of them.
void Compare(const Json& want, const Json& got, const std::string& where, double tolerance,
             std::vector<std::string>& faults) {
  if (faults.size() >= 20) return;
  if (want.is_number() && got.is_number()) {
    const double a = want.get<double>();
    const double b = got.get<double>();
    const double gap = std::fabs(a - b);
    if (!(gap <= 1e-300 || gap <= tolerance * std::max(std::fabs(a), std::fabs(b))))
      faults.push_back(where + ": " + want.dump() + " became " + got.dump());
    return;
  }
  if (want.type() != got.type()) {
    faults.push_back(where + ": " + want.dump() + " became " + got.dump());
    return;
  }
  if (want.is_object()) {
    if (want.size() != got.size()) faults.push_back(where + ": other members");
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (!got.contains(it.key())) {
        faults.push_back(where + "." + it.key() + ": missing");
        continue;
      }
      Compare(it.value(), got.at(it.key()), where + "." + it.key(), tolerance, faults);
    }
    return;
  }
  if (want.is_array()) {
    if (want.size() != got.size()) {
      faults.push_back(where + ": " + std::to_string(want.size()) + " entries became " +
                       std::to_string(got.size()));
      return;
    }
    for (std::size_t i = 0; i < want.size(); ++i)
      Compare(want[i], got[i], where + "[" + std::to_string(i) + "]", tolerance, faults);
    return;
  }
  if (want != got) faults.push_back(where + ": " + want.dump() + " became " + got.dump());
}

TEST(ReferenceOutputs, ExamplesGiveTheStoredFiguresToRounding) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_GE(cases.size(), 1u);
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("tavirelo-reference-outputs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* write = std::getenv("TAV_WRITE_REFERENCE_OUTPUTS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const bool writing = write != nullptr && std::string(write) == "1";
    const char* writer = std::getenv("TAV_REFERENCE_CLI");
    int status = -1;
    const std::string out =
        RunCli(c.Arguments, dir, status, writing && writer != nullptr ? writer : TAV_CLI);
    ASSERT_EQ(status, 0);
    const Json got = Json::parse(out);
    if (writing) {
      std::ofstream(kReferenceDir / c.File, std::ios::binary) << got.dump(1) << '\n';
      continue;
    }
    const Json want = Json::parse(ReadFile(kReferenceDir / c.File));
    std::vector<std::string> faults;
    Compare(want, got, "$", c.Tolerance, faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }
  fs::remove_all(dir);
}

}  // namespace
