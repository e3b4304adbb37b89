// The starting point of the element-potential iteration: a rough equilibrium composition from
// fixed fractions, H2S and NH3 combustion and the Claus estimates, the choice between the full
// and the oxygen-excess system, and the start multipliers.

#include "equilibrium/UEquil.hpp"

namespace tav {
namespace {

// The oxygen-excess system: no sulfur vapour, H2S or NH3; N2 carried as an inert.
constexpr Array1<int32_t, 8> kReducedSpecies{
    {{sp::SO2, sp::H2O, sp::CO2, sp::O2, sp::CO, sp::COS, sp::CS2, sp::H2}}};

// Below this temperature the sulfur is estimated as S8, above the upper one as S2.
constexpr double kLowBandK = 700.0;
constexpr double kHighBandK = 1000.0;

// Sulfur atoms fed as vapour (S2, S6, S8).
double VapourSulfurAtoms(const SpeciesAmounts& l) {
  return (XReal(2.0) * l[sp::S2] + XReal(6.0) * l[sp::S6] + XReal(8.0) * l[sp::S8]).ToDouble();
}

}  // namespace

void EquilibriumSolver::EstimateInitialComposition() {
  EquilibriumState& s = state_;
  try {
    s.InertAmount = 0.0;
    s.ReducedSystem = false;
    s.ElementCount = s.ConstraintCount;
    // The input as it came: the oxygen-excess system burns the input itself.
    const SpeciesAmounts l = s.InputAmounts;
    s.InitialAmounts.Fill(0.0);

    EstimateFixedShares(l);
    EstimateOxygenUse(l);
    if (!s.ReducedSystem) EstimateSulfurVapour(l);

    BuildExtendedMatrix();
    if (s.SolveStatus == -1) return;

    PlaceRestrictedAmounts();
    ComputeInitialFractions();
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
  }
}

void EquilibriumSolver::EstimateSystem() {
  EquilibriumState& s = state_;
  try {
    s.InertAmount = 0.0;
    s.ReducedSystem = false;
    s.ElementCount = s.ConstraintCount;
    const SpeciesAmounts l = s.InputAmounts;
    s.InitialAmounts.Fill(0.0);
    EstimateFixedShares(l);
    EstimateOxygenUse(l);
    BuildExtendedMatrix();
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
  }
}

// The vapour's estimate reads only the input, the oxygen's estimate and the temperature, none of
// which building the matrix changes, so it gives what it gives before the matrix is built.
void EquilibriumSolver::EstimateStartFractions() {
  EquilibriumState& s = state_;
  try {
    const SpeciesAmounts l = s.InputAmounts;
    if (!s.ReducedSystem) EstimateSulfurVapour(l);
    PlaceRestrictedAmounts();
    ComputeInitialFractions();
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
  }
}

// Fixed shares of the input for the species no reaction below estimates.
void EquilibriumSolver::EstimateFixedShares(const SpeciesAmounts& l) {
  SpeciesAmounts& y = state_.InitialAmounts;
  y[sp::CO] = (XReal(0.015) * l[sp::CO2]).ToDouble();
  y[sp::CO2] = l[sp::CO2];
  y[sp::COS] = (XReal(0.0003) * l[sp::H2S]).ToDouble();
  y[sp::CS2] = (XReal(0.00015) * l[sp::H2S]).ToDouble();
  y[sp::NH3] = (XReal(0.005) * l[sp::NH3]).ToDouble();
  y[sp::N2] = (XReal(0.5) * l[sp::NH3] + l[sp::N2]).ToDouble();
  y[sp::H2O] = (XReal(1.5) * l[sp::NH3] + l[sp::H2O]).ToDouble();
  y[sp::O2] = (XReal(l[sp::O2]) - XReal(0.75) * l[sp::NH3]).ToDouble();
}

// Where the oxygen goes: none, all the H2S to SO2 (the oxygen-excess system), or as much H2S as
// the oxygen burns.
//
// Sulfur fed as vapour (S2, S6, S8) is carried in the estimate as S8 atoms-equivalent until the
// Claus estimate puts it in its band's form; the oxygen-excess system burns it to SO2 with the
// H2S, so that system is taken only when the oxygen also covers the vapour's sulfur. Otherwise
// the vapour stays in the full system, where a row of the matrix holds its atoms.
//
// The oxygen-excess system has no H2S and no sulfur vapour: it is sound only where oxygen is left
// once the NH3, H2, CO, COS and CS2 are burnt too. An H2S/O2 ratio within 2/3 whose oxygen they
// take first would leave H2 beside SO2 in a "solution" no equilibrium holds (with NH3, a negative
// O2 too); such a feed stays in the full system, the oxygen they leave burning what H2S it can.
void EquilibriumSolver::EstimateOxygenUse(const SpeciesAmounts& l) {
  SpeciesAmounts& y = state_.InitialAmounts;
  const double vapour = VapourSulfurAtoms(l);
  y[sp::S8] = (XReal(vapour) / 8.0).ToDouble();
  if (XReal(l[sp::O2]) == XReal(0.0)) {
    y[sp::O2] = 0.0;
    y[sp::H2S] = l[sp::H2S];
    y[sp::SO2] = l[sp::SO2];
  }
  if (XReal(l[sp::O2]) > XReal(0.0)) {
    const double ratio = (XReal(l[sp::H2S]) / l[sp::O2]).ToDouble();
    const XReal twoThirds = XReal(2.0L) / XReal(3.0L);
    // O2 the other fuels take: the vapour, H2, CO, COS and CS2 (to SO2, H2O and CO2).
    const XReal otherFuels = XReal(vapour) + XReal(0.5) * l[sp::H2] + XReal(0.5) * l[sp::CO] +
                             XReal(1.5) * l[sp::COS] + XReal(3.0) * l[sp::CS2];
    // O2 left when the H2S, the NH3 and the other fuels are all burnt.
    const XReal oxygenLeft =
        XReal(l[sp::O2]) - XReal(1.5) * l[sp::H2S] - XReal(0.75) * l[sp::NH3] - otherFuels;
    if (XReal(ratio) <= twoThirds && XReal(vapour) > XReal(0.0) && oxygenLeft <= XReal(0.0)) {
      // The H2S burns to SO2; what oxygen is left burns part of the vapour.
      const XReal forVapour = XReal(y[sp::O2]) - XReal(1.5) * l[sp::H2S];
      const XReal vapourBurnt = forVapour > XReal(0.0) ? forVapour : XReal(0.0);
      y[sp::H2S] = (XReal(0.000001) * l[sp::H2S]).ToDouble();
      y[sp::SO2] = (XReal(l[sp::SO2]) + l[sp::H2S] + vapourBurnt).ToDouble();
      y[sp::H2O] = (XReal(y[sp::H2O]) + l[sp::H2S]).ToDouble();
      y[sp::S8] = ((XReal(vapour) - vapourBurnt) / 8.0).ToDouble();
      y[sp::O2] = 0.0;
    } else if (XReal(ratio) <= twoThirds && oxygenLeft < XReal(0.0)) {
      // What the NH3 and the other fuels leave of the oxygen: short of the H2S's need.
      const XReal spare = XReal(y[sp::O2]) - otherFuels;
      const XReal forH2S = spare > XReal(0.0) ? spare : XReal(0.0);
      const XReal burnt = twoThirds * forH2S;
      y[sp::H2S] = (XReal(l[sp::H2S]) - burnt).ToDouble();
      y[sp::SO2] = (burnt + l[sp::SO2]).ToDouble();
      y[sp::H2O] = (XReal(y[sp::H2O]) + burnt).ToDouble();
      y[sp::O2] = 0.0;
    } else if (XReal(ratio) <= twoThirds) {
      // Enough oxygen to burn all the H2S to SO2.
      y[sp::H2S] = (XReal(0.000001) * l[sp::H2S]).ToDouble();
      y[sp::O2] = (XReal(y[sp::O2]) - XReal(1.5) * l[sp::H2S]).ToDouble();
      y[sp::SO2] = (XReal(l[sp::SO2]) + l[sp::H2S]).ToDouble();
      y[sp::H2O] = (XReal(y[sp::H2O]) + l[sp::H2S]).ToDouble();
      const double trace = (XReal(0.00001) * l[sp::H2S] * ratio).ToDouble();
      y[sp::S2] = trace;
      y[sp::S6] = trace;
      y[sp::S8] = trace;
      y[sp::H2] = trace;
      SwitchToOxygenExcessSystem();
    } else {
      // All the oxygen burns H2S: two thirds of a mole of H2S per mole of O2. The NH3 share
      // of the water estimate is dropped here.
      const XReal burnt = twoThirds * l[sp::O2];
      y[sp::H2S] = (XReal(l[sp::H2S]) - burnt).ToDouble();
      y[sp::SO2] = (burnt + l[sp::SO2]).ToDouble();
      y[sp::H2O] = (burnt + l[sp::H2O]).ToDouble();
      y[sp::O2] = 0.0;
    }
  }
}

void EquilibriumSolver::SwitchToOxygenExcessSystem() {
  EquilibriumState& s = state_;
  s.ReducedSystem = true;
  for (int j = 1; j <= 8; ++j) s.SystemSpecies[j] = kReducedSpecies[j];
  s.ReducedPosition[sp::CO] = 5;
  s.ReducedPosition[sp::COS] = 6;
  s.ReducedPosition[sp::CS2] = 7;
  s.ReducedPosition[sp::H2] = 8;
  s.ConstraintCount = 4;
  s.SpeciesCount = 8;
  s.ElementCount = 4;

  // Burn H2S and NH3 in the input itself; each line uses the values left by the one before.
  auto& in = s.InputAmounts;
  in[sp::SO2] = (XReal(in[sp::SO2]) + in[sp::H2S]).ToDouble();
  in[sp::H2O] = (XReal(in[sp::H2O]) + in[sp::H2S] + XReal(1.5) * in[sp::NH3]).ToDouble();
  in[sp::O2] =
      (XReal(in[sp::O2]) - XReal(1.5) * in[sp::H2S] - XReal(0.75) * in[sp::NH3]).ToDouble();
  in[sp::H2S] = 0.0;
  in[sp::N2] = (XReal(0.5) * in[sp::NH3] + in[sp::N2]).ToDouble();
  in[sp::NH3] = 0.0;
  // Sulfur vapour has no position here: it burns to SO2 (Sx + x O2 -> x SO2), so its atoms stay in
  // the sulfur total; the oxygen was checked to suffice before this system was chosen.
  const double vapour = VapourSulfurAtoms(in);
  if (vapour > 0.0) {
    in[sp::SO2] = (XReal(in[sp::SO2]) + vapour).ToDouble();
    in[sp::O2] = (XReal(in[sp::O2]) - vapour).ToDouble();
    in[sp::S2] = 0.0;
    in[sp::S6] = 0.0;
    in[sp::S8] = 0.0;
  }
  s.InertAmount = in[sp::N2];
}

// The Claus estimates of the full system, by temperature band: S8 below it, S2 above it, and
// between them S8 split among S2, S6 and S8.
void EquilibriumSolver::EstimateSulfurVapour(const SpeciesAmounts& l) {
  SpeciesAmounts& y = state_.InitialAmounts;
  const double temperature = state_.Temperature;
  const double pressure = state_.Pressure;
  // The vapour fed or left by the oxygen estimate, as S8 so far, in the band's form.
  const double vapourS8 = y[sp::S8];
  if (XReal(temperature) < XReal(kLowBandK)) {
    ClausExtentS8(y, y, temperature, pressure);
    y[sp::S2] = 0.0;
    y[sp::S6] = 0.0;
    y[sp::H2] = 0.0;
  } else if (XReal(temperature) <= XReal(kHighBandK)) {
    ClausExtentS8(y, y, temperature, pressure);
    SulfurVector sulfur{};
    sulfur[3] = y[sp::S8];
    SulfurVector split{};
    RedistributeSulfur(sulfur, split, temperature, pressure);
    y[sp::S2] = split[1];
    y[sp::S6] = split[2];
    y[sp::S8] = split[3];
    y[sp::H2] = (XReal(0.000001) * l[sp::H2S]).ToDouble();
  } else {
    y[sp::S2] = (XReal(4.0) * vapourS8).ToDouble();
    y[sp::S8] = 0.0;
    ClausExtentS2(y, y, temperature, pressure);
    y[sp::S6] = 0.0;
    y[sp::S8] = 0.0;
    y[sp::H2] = ((XReal(0.000347) * temperature - XReal(0.37)) * l[sp::H2S]).ToDouble();
    const double f = XReal(y[sp::H2S]) >= XReal(y[sp::H2]) ? 1.0 : 1.5;
    y[sp::H2S] = (XReal(y[sp::H2S]) - XReal(y[sp::H2]) / f).ToDouble();
    y[sp::S2] = (XReal(y[sp::H2]) / 2.0 + y[sp::S2]).ToDouble();
  }
}

// The held species start at their held amounts.
void EquilibriumSolver::PlaceRestrictedAmounts() {
  EquilibriumState& s = state_;
  if (s.ConstraintCount <= s.ElementCount) return;
  for (int r = 1; r <= 6 && s.RestrictionList[r].Amount != 0.0; ++r)
    s.InitialAmounts[s.RestrictionList[r].Species] = s.RestrictionList[r].Amount;
}

void EquilibriumSolver::ComputeInitialFractions() {
  EquilibriumState& s = state_;
  const SpeciesAmounts& y = s.InitialAmounts;
  double total = 0.0;
  for (int i = 1; i <= 14; ++i) total = (XReal(total) + y[i]).ToDouble();
  for (int i = 1; i <= 14; ++i) s.InitialFractions[i] = Abs(XReal(y[i]) / total).ToDouble();
}

void EquilibriumSolver::InitializeMultipliers() {
  EstimateInitialComposition();
  if (state_.SolveStatus == -1) return;
  StartFromEstimate();
}

void EquilibriumSolver::StartFromEstimate() {
  EquilibriumState& s = state_;
  try {
    if (!ChooseBasisSpecies() || !SolveStartPotentials()) s.SolveStatus = -1;
  } catch (const NumericFailure&) {
    s.SolveStatus = -1;
  }
}

// One species per row whose estimated fraction the start point reproduces exactly.
bool EquilibriumSolver::ChooseBasisSpecies() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  if (s.ReducedSystem) {
    for (int k = 1; k <= 4; ++k) s.BasisSpecies[k] = k;  // SO2, H2O, CO2, O2
  } else {
    s.BasisSpecies[1] = sp::H2S;
    s.BasisSpecies[2] = sp::SO2;
    s.BasisSpecies[3] = sp::CO2;
    s.BasisSpecies[4] = XReal(s.Temperature) < XReal(kLowBandK) ? sp::S8 : sp::S2;
  }
  s.BasisSpecies[5] = sp::N2;
  for (int r = 1; r <= 6 && s.RestrictionList[r].Amount != 0.0; ++r) {
    const int species = s.RestrictionList[r].Species;
    s.BasisSpecies[s.ElementCount + r] = s.ReducedSystem ? s.ReducedPosition[species] : species;
  }
  // A restriction on H2S moves row 1 to H2O, so that no species defines two rows.
  if (m > s.ElementCount) {
    for (int i = 6; i <= m; ++i)
      if (s.BasisSpecies[i] == sp::H2S) s.BasisSpecies[1] = sp::H2O;
  }
  return !absentElements_ || ChooseBasisAmongPresent();
}

// The element potentials pi at which every basis species has its estimated fraction, turned
// into the start multipliers lambda. False (with its entry) when that system has no solution.
bool EquilibriumSolver::SolveStartPotentials() {
  EquilibriumState& s = state_;
  const int m = s.ConstraintCount;
  for (int i = 1; i <= m; ++i) {
    const int b = s.BasisSpecies[i];
    s.BasisLogRatios[i] = (Ln(s.InitialFractions[s.SystemSpecies[b]]) - Ln(s.Sigma[b])).ToDouble();
  }
  for (int i = 1; i <= m; ++i) {
    const int b = s.BasisSpecies[i];
    for (int k = 1; k <= m; ++k) s.AugmentedMatrix[i][k] = s.ExtendedMatrix[k][b];
    s.AugmentedMatrix[i][m + 1] = s.BasisLogRatios[i];
  }

  const LinearStatus linear = SolveLinearSystem(m, s.AugmentedMatrix, s.LinearSolution);
  s.LinearStatus = static_cast<int32_t>(linear);
  if (linear == LinearStatus::Singular)
    WriteErrorEntry(traces_.Messages, ErrorEntry::SingularMatrix);
  if (linear != LinearStatus::Solved) return false;

  // The solution is pi; the Newton variables are lambda.
  for (int k = 2; k <= m; ++k) s.Multipliers[k] = s.LinearSolution[k];
  double shift = 0.0;
  for (int k = 2; k <= m; ++k)
    shift = (XReal(shift) + XReal(s.RowRatios[k]) * s.Multipliers[k]).ToDouble();
  s.Multipliers[1] = (XReal(s.LinearSolution[1]) + shift).ToDouble();
  return true;
}

}  // namespace tav
