#pragma once
// Builds the data bank "banco.ban" from NASA Glenn 9-term coefficient records and prints a data
// bank as readable text.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.hpp"
#include "model/data_bank.hpp"

namespace tav::bankgen {

// ---- Coefficient records -----------------------------------------------------------------------

// One temperature interval of a record: Cp/R = a1/T^2 + a2/T + a3 + a4 T + ... + a7 T^4, with the
// integration constants b1 (enthalpy) and b2 (entropy).
struct NasaInterval {
  double minK = 0.0;
  double maxK = 0.0;
  std::array<double, 7> a{};
  double b1 = 0.0;
  double b2 = 0.0;
};

struct ElementCount {
  std::string symbol;  // "H", "S", ...
  double count = 0.0;
};

struct NasaRecord {
  std::string name;                   // "H2S", "S(L)", "C(gr)", ...
  std::vector<ElementCount> formula;  // as written in the record, zero counts left out
  int phase = 0;                      // 0 gas, > 0 condensed
  std::vector<NasaInterval> intervals;
  int line = 0;  // line of the name in the source, for messages

  bool IsGas() const { return phase == 0; }
  double AtomsOf(std::string_view symbol) const;  // 0 when the element is absent
};

// Reads the records of a "thermo" file; comment lines ("!") and the END lines are skipped.
// A malformed record raises BadInput naming the source, the line and what is wrong.
std::vector<NasaRecord> ParseNasaGlenn(std::istream& in, const std::string& sourceName);
// Same from a file; a file that cannot be read raises IoError.
std::vector<NasaRecord> ReadNasaGlenn(const std::filesystem::path& path);
// The record called `name`; BadInput when there is none.
const NasaRecord& FindRecord(const std::vector<NasaRecord>& records, std::string_view name);

// Gas constant of the NASA Glenn records, J/(mol K).
inline constexpr long double kNasaGlennGasConstant = 8.31451L;
// One atmosphere in bar: the records are for 1 bar, the program's pressures are in atm.
inline constexpr long double kAtmosphereBar = 1.01325L;

// G = H - TS of the record's substance at its standard state (1 bar for a gas), J/mol, on the
// records' enthalpy scale (reference elements 0 at 298.15 K). Below the first interval the first
// polynomial is used, above the last interval the last one.
long double GibbsEnergy(const NasaRecord& record, long double temperatureK);
// The same at 1 atm: gases get R T ln(1.01325) added, condensed phases are taken as they are.
long double GibbsEnergyAtm(const NasaRecord& record, long double temperatureK);

// ---- The data bank's contents ------------------------------------------------------------------

inline constexpr int kBankRows = BankBlock(1).Rows;
inline constexpr int kBankSpecies = BankBlock(1).Columns - 1;  // species 1..11 have a column
inline constexpr int kBankElements = BankBlock(7).Rows;
inline constexpr int kBankElementSpecies = BankBlock(7).Columns;

// Element of each row of ElementMatrix.
//
// Row 1 is hydrogen because the solver divides every element total by the total of element 1 and
// its mass balance scales by it, so row 1 must be an element that every furnace feed holds in
// quantity. Hydrogen, carried by H2S and H2O (the largest sulfur-bearing species and the main
// product), is the most abundant of H, S, O and C in a Claus furnace gas and is never absent where
// the solve makes sense. Row 5 must be nitrogen: the solver keeps rows 1 to 4 and carries nitrogen
// as an inert gas.
inline constexpr std::array<std::string_view, kBankElements> kElementOrder{"H", "S", "O", "C", "N"};

// Phase that carries an element's standard state up to a temperature (inclusive).
struct ReferencePhase {
  std::string_view element;
  std::string_view record;
  double upToK;
};
// Reference states: H2, O2, N2 gas; graphite; sulfur alpha crystal, beta crystal, liquid, and
// above the liquid's boiling point half a mole of S2 gas.
inline constexpr std::array<ReferencePhase, 8> kReferencePhases{{
    {"H", "H2", std::numeric_limits<double>::infinity()},
    {"O", "O2", std::numeric_limits<double>::infinity()},
    {"N", "N2", std::numeric_limits<double>::infinity()},
    {"C", "C(gr)", std::numeric_limits<double>::infinity()},
    {"S", "S(a)", 368.3},
    {"S", "S(b)", 388.36},
    {"S", "S(L)", 882.117},
    {"S", "S2", std::numeric_limits<double>::infinity()},
}};

// The 24 temperatures of the table: 200 * 12.5^((k-1)/23) K rounded to whole kelvins, from 200 to
// 2500 K. Geometric spacing puts more rows where the energies curve most.
std::array<double, kBankRows> BankTemperatures();

// Gibbs energy of formation at 1 atm of one atom's reference state, J/mol per atom.
long double ReferenceGibbsPerAtom(const std::vector<NasaRecord>& records, std::string_view element,
                                  long double temperatureK);

// Standard Gibbs energy of formation at 1 atm, kJ/mol, of species 1..11 at the 24 temperatures:
// [row 0..23][species 0..10]. Values are rounded to 1e-6 kJ/mol so that the file does not depend
// on the last bit of the platform's logarithm.
using FormationTable = std::array<std::array<double, kBankSpecies>, kBankRows>;
FormationTable FormationGibbs(const std::vector<NasaRecord>& records);

// Atom counts of the elements of kElementOrder in species 1..14, from the records' formulas.
Matrix1<int32_t, kBankElements, kBankElementSpecies> ElementCounts(
    const std::vector<NasaRecord>& records);

// The cal/mol value the file stores for `kilojoules`: the double that the program's own
// conversion (cal/mol * 0.004187 in extended precision, stored as a double) turns back into
// `kilojoules` exactly, or, for the few energies no double gives back exactly, one unit in the
// last place off.
double StoredCalories(double kilojoules);

// ---- Enthalpies ---------------------------------------------------------------------------------

// The record each of the 24 species is made from (the hydrocarbons carry their isomer in the name).
extern const Array1<std::string_view, kSpeciesCount> kRecordNames;

// H of the record's substance, J/mol, on the records' scale: at 298.15 K it is the enthalpy of
// formation from the reference elements.
long double NasaEnthalpy(const NasaRecord& record, long double temperatureK);

// Range and sampling of the enthalpy fit.
inline constexpr double kFitLowK = 298.15;
inline constexpr double kFitHighK = 2500.0;
inline constexpr int kFitSamples = 552;  // one every 4 K, both ends included

// Block 2 and block 3 entries of one species, and how well the program's enthalpy made from them
// follows the record.
struct EnthalpyFit {
  std::array<double, 5> Coefficients{};  // A..E, cal/(mol K), as block 2 stores them
  double FormationCalories = 0.0;        // block 3: enthalpy of formation at 298.15 K, cal/mol
  double WorstErrorKJ = 0.0;             // largest |program - record| over the range, kJ/mol
  double WorstAtK = 0.0;
};

// Fits A..E of Cp = A + B t + C t^2 + D t^3 + E / t^2 (t = T/1000) to the record's H(T) - H(298.15)
// over 298.15-2500 K, minimising the largest enthalpy error rather than the Cp error: the energy
// balance is what needs the accuracy.
EnthalpyFit FitEnthalpy(const NasaRecord& record);
// The fits of the 24 species, by species index.
Array1<EnthalpyFit, kSpeciesCount> FitEnthalpies(const std::vector<NasaRecord>& records);

// The whole data bank made from the records: Gibbs energies, enthalpy fits (blocks 2 and 3) and
// atom counts. Blocks 4 to 6 hold nothing: every value is zero.
DataBank BuildDataBank(const std::vector<NasaRecord>& records);

// ---- The file ----------------------------------------------------------------------------------

// The 5392 bytes of a data bank: 674 little-endian doubles in the seven blocks.
std::string EncodeDataBank(const DataBank& bank);
// Writes the bytes through a temporary file beside `path` that replaces `path` only when complete,
// so a failed build never leaves a damaged data bank. Raises IoError on any failure.
void WriteBankFile(const std::string& bytes, const std::filesystem::path& path);

// Prints what a loaded data bank holds: the temperatures with the energies in cal/mol and kJ/mol,
// the element matrix with element and species names, and a summary of blocks 2 to 6.
void DumpDataBank(const DataBank& bank, std::ostream& out);

}  // namespace tav::bankgen
