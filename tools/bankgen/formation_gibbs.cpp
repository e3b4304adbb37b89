// Gibbs energies of formation at 1 atm and atom counts, from the coefficient records.

#include <cmath>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/catalogue.hpp"
#include "model/errors.hpp"

namespace tav::bankgen {
namespace {

// Returns the first interval whose upper bound is at or above the temperature, so a temperature
// below the first interval's lower bound gets the first interval and one above the last upper
// bound gets the last. Records from ParseNasaGlenn hold at least one interval, because ReadHeader
// rejects a count below 1, so back() has an element to return.
const NasaInterval& IntervalAt(const NasaRecord& record, long double temperatureK) {
  for (const auto& interval : record.intervals) {
    if (temperatureK <= interval.maxK) return interval;  // below the first: the first one
  }
  return record.intervals.back();
}

void RequireFinite(long double value, const std::string& what) {
  if (!std::isfinite(value)) throw BadInput(what + " is not a finite number");
}

}  // namespace

long double GibbsEnergy(const NasaRecord& record, long double temperatureK) {
  const NasaInterval& c = IntervalAt(record, temperatureK);
  const long double t = temperatureK;
  // The logarithm needs a positive temperature; the bank's temperatures start at 200 K.
  const long double lnT = std::log(t);
  const auto a = [&](int i) {
    return static_cast<long double>(c.a[static_cast<std::size_t>(i - 1)]);
  };
  const long double hOverRT = -a(1) / (t * t) + a(2) * lnT / t + a(3) + a(4) * t / 2 +
                              a(5) * t * t / 3 + a(6) * t * t * t / 4 + a(7) * t * t * t * t / 5 +
                              static_cast<long double>(c.b1) / t;
  const long double sOverR = -a(1) / (2 * t * t) - a(2) / t + a(3) * lnT + a(4) * t +
                             a(5) * t * t / 2 + a(6) * t * t * t / 3 + a(7) * t * t * t * t / 4 +
                             static_cast<long double>(c.b2);
  return kNasaGlennGasConstant * t * (hOverRT - sOverR);
}

// A gas is moved from the 1 bar reference of the NASA Glenn records to kAtmosphereBar bar by
// adding RT ln(P). Condensed phases are returned unchanged, since their Gibbs energy is taken as
// independent of pressure.
long double GibbsEnergyAtm(const NasaRecord& record, long double temperatureK) {
  const long double g = GibbsEnergy(record, temperatureK);
  if (!record.IsGas()) return g;
  return g + kNasaGlennGasConstant * temperatureK * std::log(kAtmosphereBar);
}

// The temperatures are spaced geometrically from 200 K to 200 x 12.5 = 2500 K and rounded to whole
// kelvin. Row 1 gives 200 and row kBankRows gives 2500. The division by kBankRows - 1 needs at
// least two rows.
std::array<double, kBankRows> BankTemperatures() {
  std::array<double, kBankRows> temperatures{};
  for (int k = 1; k <= kBankRows; ++k) {
    temperatures[static_cast<std::size_t>(k - 1)] =
        std::round(200.0 * std::pow(12.5, static_cast<double>(k - 1) / (kBankRows - 1)));
  }
  return temperatures;
}

// The first entry of kReferencePhases for the element whose upToK is at or above the temperature
// is used, so an element's entries must be listed by rising upToK. The result is per atom: an O2
// record gives half of its molar Gibbs energy. The function throws when no entry covers the
// temperature.
long double ReferenceGibbsPerAtom(const std::vector<NasaRecord>& records, std::string_view element,
                                  long double temperatureK) {
  for (const auto& phase : kReferencePhases) {
    if (phase.element != element || temperatureK > phase.upToK) continue;
    const NasaRecord& record = FindRecord(records, phase.record);
    const double atoms = record.AtomsOf(element);
    // The reference record must hold exactly one element, and that element must be the one asked
    // for.
    if (atoms <= 0.0 || record.formula.size() != 1) {
      throw BadInput("record " + record.name + " is not a pure form of element " +
                     std::string(element));
    }
    return GibbsEnergyAtm(record, temperatureK) / atoms;
  }
  throw BadInput("no reference state for element " + std::string(element));
}

// For each bank species and temperature row, the formation energy is G(species) minus, for each
// element in its formula, the atom count times that element's reference Gibbs energy per atom. For
// H2O this is G(H2O) - 2 x G(H2)/2 - 1 x G(O2)/2. Species are named from 1, but the table's
// columns are filled from 0.
FormationTable FormationGibbs(const std::vector<NasaRecord>& records) {
  FormationTable table{};
  const auto temperatures = BankTemperatures();
  for (int s = 1; s <= kBankSpecies; ++s) {
    const NasaRecord& record = FindRecord(records, SpeciesNames[s]);
    for (std::size_t row = 0; row < temperatures.size(); ++row) {
      const long double t = temperatures[row];
      long double joules = GibbsEnergyAtm(record, t);
      for (const auto& atom : record.formula) {
        joules -=
            static_cast<long double>(atom.count) * ReferenceGibbsPerAtom(records, atom.symbol, t);
      }
      // A non-finite value, for example from a log at a nonpositive temperature, is rejected
      // instead of being stored.
      RequireFinite(joules, "Gibbs energy of formation of " + record.name);
      // Rounded to 1e-6 kJ/mol: far below the data's accuracy, and it keeps the file identical
      // whatever the last bit of the platform's logarithm.
      const double kilojoules = std::round(static_cast<double>(joules / 1000.0L) * 1e6) / 1e6;
      table[row][static_cast<std::size_t>(s - 1)] = kilojoules;
    }
  }
  return table;
}

// Fills counts[row][s], where row is the 1-based position of the symbol in kElementOrder and s is
// the species number. Only the first kBankElementSpecies species are included.
Matrix1<int32_t, kBankElements, kBankElementSpecies> ElementCounts(
    const std::vector<NasaRecord>& records) {
  Matrix1<int32_t, kBankElements, kBankElementSpecies> counts{};
  for (int s = 1; s <= kBankElementSpecies; ++s) {
    const NasaRecord& record = FindRecord(records, SpeciesNames[s]);
    for (const auto& atom : record.formula) {
      int row = 0;
      for (std::size_t e = 0; e < kElementOrder.size(); ++e) {
        if (kElementOrder[e] == atom.symbol) row = static_cast<int>(e) + 1;
      }
      if (row == 0) {
        throw BadInput("record " + record.name + " holds element " + atom.symbol +
                       ", which the data bank has no row for");
      }
      // A count must be a whole number from 0 to 1e6, so the cast to int32_t below is exact.
      if (atom.count != std::floor(atom.count) || atom.count < 0.0 || atom.count > 1e6) {
        throw BadInput("record " + record.name + " has a count of " + atom.symbol +
                       " that is not a whole number of atoms");
      }
      counts[row][s] = static_cast<int32_t>(atom.count);
    }
  }
  return counts;
}

double StoredCalories(double kilojoules) {
  const long double factor = kCaloriesToKilojoules;
  const auto miss = [&](double calories) {
    return std::abs(static_cast<double>(static_cast<long double>(calories) * factor) - kilojoules);
  };
  // The quotient's neighbours convert back in steps of about one unit in the last place of the
  // energy, so one of them usually gives it back exactly; where none does, the closest is kept
  // (one unit in the last place off).
  double best = static_cast<double>(static_cast<long double>(kilojoules) / factor);
  double below = best, above = best;
  // At most three neighbours are tried on each side, and the search stops as soon as one converts
  // back exactly. Because the comparisons are strict, a tie keeps the value found earlier.
  for (int step = 1; step <= 3 && miss(best) != 0.0; ++step) {
    below = std::nextafter(below, -HUGE_VAL);
    above = std::nextafter(above, HUGE_VAL);
    if (miss(below) < miss(best)) best = below;
    if (miss(above) < miss(best)) best = above;
  }
  return best;
}

// Row r of GibbsTable holds the temperature in column 0 and each species' formation energy in
// calories in columns 1 to kBankSpecies. BankTemperatures is deterministic, so the temperatures
// here match the rows that FormationGibbs computed. Block2 gets five fit coefficients per species
// and Block3 gets the formation calories, for species 1 to kSpeciesCount.
DataBank BuildDataBank(const std::vector<NasaRecord>& records) {
  DataBank bank{};
  const auto temperatures = BankTemperatures();
  const FormationTable kilojoules = FormationGibbs(records);
  for (int r = 1; r <= kBankRows; ++r) {
    const auto row = static_cast<std::size_t>(r - 1);
    bank.GibbsTable[r][0] = temperatures[row];
    for (std::size_t s = 0; s < kBankSpecies; ++s) {
      bank.GibbsTable[r][s + 1] = StoredCalories(kilojoules[row][s]);
    }
  }
  const auto fits = FitEnthalpies(records);
  for (int s = 1; s <= kSpeciesCount; ++s) {
    for (int v = 1; v <= 5; ++v)
      bank.Block2[s][v] = fits[s].Coefficients[static_cast<std::size_t>(v - 1)];
    bank.Block3[s] = fits[s].FormationCalories;
  }
  bank.ElementMatrix = ElementCounts(records);
  bank.GasConstant = kGasConstant;
  return bank;  // blocks 4 to 6 stay zero: no calculation reads them
}

}  // namespace tav::bankgen
