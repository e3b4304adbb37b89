// Readable text of a loaded data bank, for a user who wants to see and check what a file holds.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "bankgen/bankgen.hpp"
#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/text_format.hpp"
#include "physics/UFisica.hpp"

namespace tav::bankgen {
namespace {

// The program's own conversion of a stored cal/mol value.
double ToKilojoules(double calories) {
  // The product is formed in long double and only then narrowed to double, so the kJ/mol table
  // shows the very value that conversion yields rather than one that could differ in the last bit.
  return static_cast<double>(static_cast<long double>(calories) *
                             static_cast<long double>(kCaloriesToKilojoules));
}

// Prints a header of species names, then one line per table row: the row number, the temperature
// from column 0, and every later column, converted to kJ/mol only when `kilojoules` is true.
void PrintEnergies(const DataBank& bank, std::ostream& out, bool kilojoules) {
  out << " Row   T (K)";
  // Each name is padded to 12 characters so it lines up over the 12-wide numbers printed below it.
  for (int s = 1; s <= kBankSpecies; ++s) out << PadLeft(SpeciesNames[s], 12);
  out << '\n';
  for (int r = 1; r <= kBankRows; ++r) {
    const auto& row = bank.GibbsTable[r];
    out << PadLeft(std::to_string(r), 4) << FormatFixed(row[0], 8, 2);
    for (std::size_t c = 1; c < row.size(); ++c) {
      out << FormatFixed(kilojoules ? ToKilojoules(row[c]) : row[c], 12, 4);
    }
    out << '\n';
  }
}

// "Block N, records first-last", from the file's layout.
std::string BlockTitle(int number) {
  const DataBankBlock& block = BankBlock(number);
  return "Block " + std::to_string(number) + ", records " + std::to_string(block.FirstRecord) +
         "-" + std::to_string(block.LastRecord());
}

// How many values of a block are zero, non-zero and not finite.
std::string Summarise(const std::vector<double>& values) {
  // Only finite non-zero values set `smallest` and `largest`, and the first such value seeds both.
  // For example, {0, 3, -1, NaN} gives 2 non-zero values from -1 to 3, plus 1 not finite.
  int nonZero = 0, notFinite = 0;
  double smallest = 0.0, largest = 0.0;
  for (double v : values) {
    if (!std::isfinite(v)) {
      ++notFinite;
    } else if (v != 0.0) {
      if (nonZero == 0 || v < smallest) smallest = v;
      if (nonZero == 0 || v > largest) largest = v;
      ++nonZero;
    }
  }
  const std::string total = std::to_string(values.size());
  // An empty vector also ends here, as "all 0 values zero".
  if (nonZero == 0 && notFinite == 0) return "all " + total + " values zero";
  std::string text = std::to_string(nonZero) + " of " + total + " values non-zero";
  // The range is left out when the only non-zero values are not finite, since `smallest` and
  // `largest` were never set.
  if (nonZero > 0) {
    text +=
        " (from " + FormatScientific(smallest, 15) + " to " + FormatScientific(largest, 15) + ")";
  }
  if (notFinite > 0) text += ", " + std::to_string(notFinite) + " not finite";
  return text;
}

// Interleaves First[k] and Second[k] for k = 1..pairs, so the result holds 2 * pairs values for
// `Summarise`.
std::vector<double> PairValues(const PairTable& table, int pairs) {
  std::vector<double> values;
  for (int k = 1; k <= pairs; ++k) {
    values.push_back(table.First[k]);
    values.push_back(table.Second[k]);
  }
  return values;
}

// The element a row counts, recognised by the pure substances: hydrogen is in H2, sulfur in S2,
// oxygen in O2, nitrogen in N2, carbon in CO but not in O2. "?" when the row fits none or several.
std::string ElementOfRow(const DataBank& bank, int e) {
  const auto& row = bank.ElementMatrix[e];
  std::vector<std::string> fits;
  if (row[sp::H2] > 0) fits.emplace_back("H");
  if (row[sp::S2] > 0) fits.emplace_back("S");
  if (row[sp::O2] > 0) fits.emplace_back("O");
  // CO also holds oxygen, so a row with both CO and O2 counts is taken as oxygen alone and not
  // also as carbon.
  if (row[sp::CO] > 0 && row[sp::O2] == 0) fits.emplace_back("C");
  if (row[sp::N2] > 0) fits.emplace_back("N");
  // The oxygen row (O2 > 0 and CO > 0) fits only "O". A row fitting both H and S gets "?".
  return fits.size() == 1 ? fits.front() : "?";
}

// Blocks 2 and 3 by species, with the enthalpy the program makes of them at two temperatures.
void PrintEnthalpies(const DataBank& bank, std::ostream& out) {
  bool any = false;
  // If no species has heat capacity data, only the note below is printed and the table is skipped.
  for (int s = 1; s <= kSpeciesCount; ++s) any = any || HasEnthalpyData(bank, s);
  if (!any) {
    out << "This data bank holds no enthalpy data: the energy balance (adiabatic temperature, "
           "air demand) cannot run with it.\n";
    return;
  }
  out << "Cp = A + B t + C t^2 + D t^3 + E / t^2 in cal/(mol K), t = T/1000 (block 2); enthalpy of "
         "formation at 298.15 K (block 3); H = Hf + integral of Cp from 298.15 K, in kJ/mol:\n";
  out << " Row Species" << PadLeft("A", 16) << PadLeft("B", 16) << PadLeft("C", 16)
      << PadLeft("D", 16) << PadLeft("E", 16) << PadLeft("Hf cal/mol", 14)
      << PadLeft("H(298.15)", 12) << PadLeft("H(1000)", 12) << PadLeft("H(2500)", 12) << '\n';
  for (int s = 1; s <= kSpeciesCount; ++s) {
    std::string name(SpeciesNames[s]);
    // Pads or cuts the name to exactly 7 characters so the columns that follow stay aligned.
    name.resize(7, ' ');
    out << PadLeft(std::to_string(s), 4) << ' ' << name;
    for (int v = 1; v <= 5; ++v) out << FormatScientific(bank.Block2[s][v], 16);
    out << FormatFixed(bank.Block3[s], 14, 4);
    // A species without data still shows its block 2 and 3 values, but no enthalpies.
    if (!HasEnthalpyData(bank, s)) {
      out << "   (no heat capacity)\n";
      continue;
    }
    // A NumericFailure at one temperature fills only that column with "not finite", and the
    // remaining temperatures are still tried.
    for (double t : {298.15, 1000.0, 2500.0}) {
      try {
        out << FormatFixed(SpeciesEnthalpy(bank, s, t), 12, 4);
      } catch (const NumericFailure&) {
        out << PadLeft("not finite", 12);
      }
    }
    out << '\n';
  }
}

}  // namespace

void DumpDataBank(const DataBank& bank, std::ostream& out) {
  out << "Gas constant set by the loader (not read from the file): "
      << FormatFixed(bank.GasConstant, 0, 9) << " kJ/(mol K)\n\n";

  out << BlockTitle(1) << ": Gibbs energies of species 1..11 at 24 temperatures\n";
  out << "Energies in cal/mol, as stored:\n";
  PrintEnergies(bank, out, false);
  out << "Energies in kJ/mol (cal/mol x 0.004187, as the program converts them):\n";
  PrintEnergies(bank, out, true);

  // Gathers 5 coefficients per row and one formation value per row over rows 1..kBankRows, so each
  // block gets a single summary line.
  std::vector<double> block2, block3;
  for (int r = 1; r <= kBankRows; ++r) {
    for (int v = 1; v <= 5; ++v) block2.push_back(bank.Block2[r][v]);
    block3.push_back(bank.Block3[r]);
  }
  out << "\nBlocks 2 and 3 hold the enthalpies of the energy balance; blocks 4 to 6 are read and "
         "used by no calculation, and the data bank made by this tool holds zeros there.\n";
  out << BlockTitle(2) << " (24 rows of 5): " << Summarise(block2) << '\n';
  out << BlockTitle(3) << " (24 values): " << Summarise(block3) << '\n';
  PrintEnthalpies(bank, out);
  // Takes the pair count from the block's layout, so each summary covers First and Second of every
  // pair row.
  const auto pairs = [&](int number, const PairTable& table) {
    const int count = BankBlock(number).Rows;
    out << BlockTitle(number) << " (" << count << " pairs): " << Summarise(PairValues(table, count))
        << '\n';
  };
  pairs(4, bank.Block4);
  pairs(5, bank.Block5);
  pairs(6, bank.Block6);

  out << '\n' << BlockTitle(7) << ": atoms of each element in species 1..14 (ElementMatrix)\n";
  out << " Row El";
  for (int s = 1; s <= kBankElementSpecies; ++s) out << PadLeft(SpeciesNames[s], 6);
  out << '\n';
  // Each row starts with the element `ElementOfRow` recognises, or "?", as a check against the
  // expected hydrogen in row 1 and nitrogen in row 5.
  for (int e = 1; e <= kBankElements; ++e) {
    out << PadLeft(std::to_string(e), 4) << PadLeft(ElementOfRow(bank, e), 3);
    for (int s = 1; s <= kBankElementSpecies; ++s) {
      out << PadLeft(std::to_string(bank.ElementMatrix[e][s]), 6);
    }
    out << '\n';
  }
  out << "Row 1 is the element the solver divides the element totals by; row 5 must be "
         "nitrogen.\n";
}

}  // namespace tav::bankgen
