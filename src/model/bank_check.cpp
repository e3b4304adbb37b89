// The checks a data bank passes before anything is computed from it: a damaged bank otherwise loads
// and gives plausible but wrong results, or fails much later without naming the bank.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/data_bank.hpp"

namespace tav {
namespace {

constexpr int kRows = BankBlock(1).Rows, kColumns = BankBlock(1).Columns;
constexpr int kElements = BankBlock(7).Rows, kSpecies = BankBlock(7).Columns;

// Atoms of hydrogen, sulfur, oxygen, carbon and nitrogen in species 1..14, from their formulas.
struct Formula {
  const char* Name;
  std::array<int, kElements> Atoms;  // H, S, O, C, N
};
constexpr std::array<Formula, kSpecies> kFormulas{{
    {"H2S", {2, 1, 0, 0, 0}},
    {"SO2", {0, 1, 2, 0, 0}},
    {"H2O", {2, 0, 1, 0, 0}},
    {"CO", {0, 0, 1, 1, 0}},
    {"CO2", {0, 0, 2, 1, 0}},
    {"COS", {0, 1, 1, 1, 0}},
    {"CS2", {0, 2, 0, 1, 0}},
    {"S2", {0, 2, 0, 0, 0}},
    {"S6", {0, 6, 0, 0, 0}},
    {"S8", {0, 8, 0, 0, 0}},
    {"NH3", {3, 0, 0, 0, 1}},
    {"H2", {2, 0, 0, 0, 0}},
    {"N2", {0, 0, 0, 0, 2}},
    {"O2", {0, 0, 2, 0, 0}},
}};
constexpr std::array<const char*, kElements> kSymbols{"H", "S", "O", "C", "N"};
constexpr std::array<const char*, kElements> kEnglishNames{"hydrogen", "sulfur", "oxygen", "carbon",
                                                           "nitrogen"};
constexpr std::array<const char*, kElements> kSpanishNames{"hidrógeno", "azufre", "oxígeno",
                                                           "carbono", "nitrógeno"};

// Column 0 of GibbsTable, the temperature, is the first value of its row.
int GibbsRecord(int row, int column) {
  return BankBlock(1).Record(row, column + 1);
}
int ElementRecord(int e, int s) {
  return BankBlock(7).Record(e, s);
}

std::string AtomText(int count, int element, const char* const* names) {
  return std::to_string(count) + (count == 1 ? " átomo de " : " átomos de ") + names[element];
}

}  // namespace

std::optional<BankFault> FindBankFault(const DataBank& bank) {
  // Temperatures and energies, in the order of their records.
  for (int r = 1; r <= kRows; ++r) {
    const auto& row = bank.GibbsTable[r];
    const double t = row[0];
    if (!std::isfinite(t))
      return BankFault{GibbsRecord(r, 0), "but a temperature must be a finite number",
                       "una temperatura debe ser un número finito"};
    if (!(t > 0.0))
      return BankFault{GibbsRecord(r, 0), "but a temperature must be above 0 K",
                       "una temperatura debe ser mayor que 0 K"};
    for (int earlier = 1; earlier < r; ++earlier) {
      if (bank.GibbsTable[earlier][0] == t)
        return BankFault{GibbsRecord(r, 0),
                         "which is the temperature of row " + std::to_string(earlier) +
                             " again, but the 24 temperatures must differ",
                         "la misma temperatura que la fila " + std::to_string(earlier) +
                             "; las 24 temperaturas deben ser distintas"};
    }
    for (int c = 1; c < kColumns; ++c) {
      if (!std::isfinite(row[static_cast<std::size_t>(c)]))
        return BankFault{GibbsRecord(r, c), "but a Gibbs energy must be a finite number",
                         "una energía de Gibbs debe ser un número finito"};
    }
  }

  // Atom counts: rows 1 to 4 hold hydrogen, sulfur, oxygen and carbon in an order of the bank's
  // choosing, row 5 nitrogen. The order that fits best is the one the bank means; its first
  // misfit is the fault.
  std::array<int, 4> order{0, 1, 2, 3};  // element of rows 1..4, as indices into kFormulas' atoms
  std::array<int, 4> best = order;
  int fewestMisfits = kElements * kSpecies + 1;
  do {
    int misfits = 0;
    for (int e = 1; e <= 4; ++e)
      for (int s = 1; s <= kSpecies; ++s)
        if (bank.ElementMatrix[e][s] !=
            kFormulas[static_cast<std::size_t>(s - 1)]
                .Atoms[static_cast<std::size_t>(order[static_cast<std::size_t>(e - 1)])])
          ++misfits;
    if (misfits < fewestMisfits) {
      fewestMisfits = misfits;
      best = order;
    }
  } while (fewestMisfits > 0 && std::next_permutation(order.begin(), order.end()));

  std::string order14;
  for (int e = 1; e <= 4; ++e)
    order14 += std::string(e > 1 ? ", " : "") +
               kSymbols[static_cast<std::size_t>(best[static_cast<std::size_t>(e - 1)])];
  for (int e = 1; e <= kElements; ++e) {
    const int element = e <= 4 ? best[static_cast<std::size_t>(e - 1)] : 4;
    for (int s = 1; s <= kSpecies; ++s) {
      const Formula& formula = kFormulas[static_cast<std::size_t>(s - 1)];
      const int expected = formula.Atoms[static_cast<std::size_t>(element)];
      if (bank.ElementMatrix[e][s] == expected) continue;
      const std::string name = formula.Name;
      const std::string rows =
          e <= 4 ? " (rows 1 to 4 read as " + order14 + ")" : " (row 5 is nitrogen)";
      const std::string filas =
          e <= 4 ? " (filas 1 a 4 leídas como " + order14 + ")" : " (la fila 5 es el nitrógeno)";
      return BankFault{ElementRecord(e, s),
                       "an atom count of " + std::to_string(bank.ElementMatrix[e][s]) + ", but " +
                           name + " has " + std::to_string(expected) + " " +
                           kEnglishNames[static_cast<std::size_t>(element)] +
                           (expected == 1 ? " atom" : " atoms") + rows,
                       "da una cuenta de " + std::to_string(bank.ElementMatrix[e][s]) +
                           " átomos, pero " + name + " tiene " +
                           AtomText(expected, element, kSpanishNames.data()) + filas};
    }
  }
  return std::nullopt;
}

}  // namespace tav
