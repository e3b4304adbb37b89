#pragma once
// The figures an engineer looks at first after a run: conversion at the specified conditions and
// at the minimum, the H2S/SO2 ratio of the gas, and its composition in mole percent.

#include <optional>

#include "model/catalogue.hpp"
#include "run/calculation_run.hpp"

namespace tav {

using SpeciesPercent = Array1<double, kEquilibriumSpeciesCount>;  // species 1..14

struct HeadlineFigures {
  // Conversion to S2, S6 and S8 as a fraction: at the specified conditions (with the
  // restrictions, as the report's final column) and at the minimum-conversion temperature.
  // Empty when the solve or the search failed, or the gas holds no sulfur.
  std::optional<double> ConversionSpecified;
  std::optional<double> ConversionMinimum;
  // H2S / SO2 (mol/mol) of the gas at the specified conditions; empty without SO2 or a solve.
  std::optional<double> H2SToSO2Ratio;
  // Mole percent of species 1..14 in the gas at the specified conditions: wet (all of them) and
  // dry (without water; its H2O entry is 0). Empty when the solve failed.
  std::optional<SpeciesPercent> WetPercent;
  std::optional<SpeciesPercent> DryPercent;
};

// From the run's results and the two compositions it computed (minimum and specified conditions).
HeadlineFigures ComputeHeadlineFigures(const RunResults& results,
                                       const Composition& minimumComposition,
                                       const Composition& finalComposition);

}  // namespace tav
