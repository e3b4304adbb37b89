/*
 * Builds the headline figures of a run. The conversion at the minimum needs only
 * MinimumTemperatureK to be set; every other figure needs the final solve to have succeeded.
 */
#include "run/headline.hpp"

#include "equilibrium/UEquil.hpp"
#include "model/errors.hpp"

namespace tav {
namespace {

std::optional<double> ConversionOf(const Composition& composition) {
  try {
    return Conversion(composition);
  } catch (const NumericFailure&) {
    return std::nullopt;  // no sulfur carrier in the gas
  }
}

// Mole percent of species 1..14 without the species for which `skip` holds; empty for a gas of
// nothing.
template <typename Skip>
std::optional<SpeciesPercent> PercentOf(const Composition& composition, Skip skip) {
  // The total is summed in long double to limit rounding across the species. The dry total leaves
  // out H2O, so, for example, 20% water makes each dry figure its wet figure divided by 0.8.
  long double total = 0.0L;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    if (!skip(s)) total += composition[s];
  // The negated comparison also treats a NaN total as no gas.
  if (!(total > 0.0L)) return std::nullopt;
  SpeciesPercent percent{};
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s)
    percent[s] = skip(s) ? 0.0 : static_cast<double>(100.0L * composition[s] / total);
  return percent;
}

}  // namespace

HeadlineFigures ComputeHeadlineFigures(const RunResults& results,
                                       const Composition& minimumComposition,
                                       const Composition& finalComposition) {
  HeadlineFigures figures;
  // Computed before the status test, so it is still given when the final solve failed.
  if (results.MinimumTemperatureK) figures.ConversionMinimum = ConversionOf(minimumComposition);
  if (results.FinalStatus != SolveStatus::Solved) return figures;
  const Composition& gas = finalComposition;
  figures.ConversionSpecified = ConversionOf(gas);
  // The ratio is set only when SO2 is positive, so there is never a division by zero.
  if (gas[sp::SO2] > 0.0) figures.H2SToSO2Ratio = gas[sp::H2S] / gas[sp::SO2];
  figures.WetPercent = PercentOf(gas, [](int) { return false; });
  figures.DryPercent = PercentOf(gas, [](int s) { return s == sp::H2O; });
  return figures;
}

}  // namespace tav
