#pragma once
// The sulfur vapour's equilibrium split among S2, S6 and S8 at one temperature, for a given total
// partial pressure of the vapour or a given number of sulfur atoms in a gas.

#include "claus/claus_train.hpp"

namespace tav {

inline constexpr double kTrainLowestK = 200.0;
inline constexpr double kTrainHighestK = 2500.0;

// Partial pressures p_j = exp(-G_j / RT) a^m_j (atm) of S2, S6 and S8 at a common sulfur
// activity a: the same ideal-gas equilibrium among them that the solver uses.
class SulfurSplit {
 public:
  SulfurSplit(const Array1<double, 3>& logConstants) : logK_(logConstants) {}
  // The three partial pressures that add up to `total` atm.
  Array1<double, 3> PartialPressures(double total) const;
  // Molecules of S2, S6 and S8 holding `atoms` S atoms beside `rest` mol of other gas at
  // `pressureAtm`, at equilibrium among themselves.
  Array1<double, 3> MoleculesFor(double atoms, double rest, double pressureAtm) const;

 private:
  Array1<double, 3> logK_;
};

// The split at `temperatureK` with the solver's standard Gibbs energies.
SulfurSplit SulfurSplitAt(EquilibriumSolver& solver, double temperatureK);

}  // namespace tav
