// tavirelo-bank: builds the data bank from the coefficient records, or prints a data bank.
//
//   tavirelo-bank build --coefficients data/nasa-glenn-subset.inp --output data/banco.ban
//   tavirelo-bank dump data/banco.ban

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "bankgen/bankgen.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"

namespace {

int Build(const std::string& coefficients, const std::string& output) {
  const auto records = tav::bankgen::ReadNasaGlenn(coefficients);
  const std::string bytes = tav::bankgen::EncodeDataBank(tav::bankgen::BuildDataBank(records));
  tav::bankgen::WriteBankFile(bytes, output);
  std::cout << output << ": " << bytes.size() << " bytes written from " << records.size()
            << " coefficient records\n";
  return 0;
}

int Dump(const std::string& path) {
  // A damaged bank is shown as it is, with what the program would refuse in it.
  tav::DataBank bank;
  tav::ReadDataBank(bank, path);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::cout << "Data bank " << path;
  if (!error) std::cout << " (" << size << " bytes";
  if (!error && size > static_cast<std::uintmax_t>(tav::kDataBankRecords) * 8) {
    std::cout << "; the bytes after record 673 are ignored";
  }
  if (!error) std::cout << ")";
  std::cout << "\n";
  tav::bankgen::DumpDataBank(bank, std::cout);
  if (const auto fault = tav::FindBankFault(bank)) {
    std::cout << "The program refuses this bank: record " << fault->Record << ", " << fault->English
              << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds or prints the Tavirelo data bank (banco.ban)", "tavirelo-bank"};
  app.require_subcommand(1);

  std::string coefficients, output;
  CLI::App* build =
      app.add_subcommand("build", "Make a data bank from NASA Glenn coefficient records");
  build->add_option("--coefficients", coefficients, "Coefficient records (thermo format)")
      ->required();
  build->add_option("--output", output, "Data bank file to write")->required();

  std::string bankFile;
  CLI::App* dump = app.add_subcommand("dump", "Print what a data bank holds");
  dump->add_option("file", bankFile, "Data bank file")->required();

  CLI11_PARSE(app, argc, argv);
  try {
    if (*build) return Build(coefficients, output);
    return Dump(bankFile);
  } catch (const std::exception& failure) {
    std::cerr << "tavirelo-bank: " << failure.what() << '\n';
    return 1;
  }
}
