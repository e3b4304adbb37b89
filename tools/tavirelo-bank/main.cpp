// tavirelo-bank: builds the data bank from the coefficient records, or prints a data bank.
//
//   tavirelo-bank build --coefficients data/nasa-glenn-subset.inp data/nasa-glenn-hydrocarbons.inp
//                       --output data/banco.ban
//   tavirelo-bank dump data/banco.ban

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "bankgen/bankgen.hpp"
#include "model/catalogue.hpp"
#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"

namespace {

// The fit's worst enthalpy error of each species, so that whoever rebuilds the bank sees how well
// blocks 2 and 3 follow the records.
void PrintFitErrors(const std::vector<tav::bankgen::NasaRecord>& records) {
  using namespace tav::bankgen;
  const auto fits = FitEnthalpies(records);
  std::cout << "Enthalpy fits over " << tav::FormatFixed(kFitLowK, 0, 2) << "-"
            << tav::FormatFixed(kFitHighK, 0, 0)
            << " K, worst |H(bank) - H(record)| per species (kJ/mol):\n";
  double worst = 0.0;
  // Species are numbered from 1, and fits is indexed the same way.
  for (int s = 1; s <= tav::kSpeciesCount; ++s) {
    std::cout << tav::PadLeft(tav::SpeciesNames[s], 8)
              << tav::FormatFixed(fits[s].WorstErrorKJ, 10, 4) << "  at "
              << tav::FormatFixed(fits[s].WorstAtK, 7, 1) << " K\n";
    worst = std::max(worst, fits[s].WorstErrorKJ);
  }
  std::cout << "Worst of all: " << tav::FormatFixed(worst, 0, 4) << " kJ/mol\n";
}

// Records from all files are concatenated in command-line order. FindRecord returns the first
// match, so a record in an earlier file wins over one with the same name in a later file. The bank
// is built and encoded in full before WriteBankFile is called, so an error in the data throws
// before anything is written.
int Build(const std::vector<std::string>& coefficients, const std::string& output) {
  std::vector<tav::bankgen::NasaRecord> records;
  for (const auto& file : coefficients) {
    const auto read = tav::bankgen::ReadNasaGlenn(file);
    records.insert(records.end(), read.begin(), read.end());
  }
  const std::string bytes = tav::bankgen::EncodeDataBank(tav::bankgen::BuildDataBank(records));
  tav::bankgen::WriteBankFile(bytes, output);
  std::cout << output << ": " << bytes.size() << " bytes written from " << records.size()
            << " coefficient records\n";
  PrintFitErrors(records);
  return 0;
}

int Dump(const std::string& path) {
  // A damaged bank is shown as it is, with what the program would refuse in it.
  tav::DataBank bank;
  tav::ReadDataBank(bank, path);
  std::error_code error;
  // The error_code overload makes a failed size query skip the size instead of throwing.
  const auto size = std::filesystem::file_size(path, error);
  std::cout << "Data bank " << path;
  if (!error) std::cout << " (" << size << " bytes";
  // Records are 8 bytes each, so a file longer than kDataBankRecords x 8 bytes carries trailing
  // bytes that the reader does not use.
  if (!error && size > static_cast<std::uintmax_t>(tav::kDataBankRecords) * 8) {
    std::cout << "; the bytes after record 673 are ignored";
  }
  if (!error) std::cout << ")";
  std::cout << "\n";
  tav::bankgen::DumpDataBank(bank, std::cout);
  // A fault is reported after the dump, and the exit status stays 0, since the printing itself
  // succeeded.
  if (const auto fault = tav::FindBankFault(bank)) {
    std::cout << "The program refuses this bank: record " << fault->Record << ", " << fault->English
              << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds or prints the Tavirelo data bank (banco.ban)", "tavirelo-bank"};
  // Exactly one subcommand must be given, so when build is not chosen, dump is the one that was
  // parsed.
  app.require_subcommand(1);

  std::vector<std::string> coefficients;
  std::string output;
  CLI::App* build =
      app.add_subcommand("build", "Make a data bank from NASA Glenn coefficient records");
  build
      ->add_option("--coefficients", coefficients,
                   "Coefficient records (thermo format), one or more files that together hold the "
                   "24 species and the reference elements")
      ->required();
  build->add_option("--output", output, "Data bank file to write")->required();

  std::string bankFile;
  CLI::App* dump = app.add_subcommand("dump", "Print what a data bank holds");
  dump->add_option("file", bankFile, "Data bank file")->required();

  // CLI11_PARSE returns from main on a parse error or on a help request, before the try block.
  CLI11_PARSE(app, argc, argv);
  try {
    if (*build) return Build(coefficients, output);
    return Dump(bankFile);
  } catch (const std::exception& failure) {
    std::cerr << "tavirelo-bank: " << failure.what() << '\n';
    return 1;
  }
}
