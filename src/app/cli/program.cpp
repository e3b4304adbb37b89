// tavirelo-cli: the calculation run, single equilibrium solves, sweeps, the furnace's adiabatic
// temperature and air demand, the Claus train's sulfur recovery and batches of them, from scripts.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/command_line.hpp"

namespace {

// The folder of the running program: the data bank is looked for beside it.
std::filesystem::path ProgramDir() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav::cli;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Execute(args, CommandStreams{std::cin, std::cout, std::cerr},
                 ProgramPlaces{ProgramDir(), TAV_INSTALLED_BANK});
}
