// Rough sulfur chemistry for the initial estimate: the extent of the Claus reaction
// 2 H2S + SO2 -> (3/x) Sx + 2 H2O with the sulfur as S2 or as S8, and the split of sulfur vapour
// among S2, S6 and S8.

#include <cmath>
#include <optional>

#include "equilibrium/UEquil.hpp"

namespace tav {
namespace {

enum class ClausForm { S2, S8 };

struct ClausReaction {
  ClausForm Form;
  int Product;                     // species index of the sulfur formed
  double ProductPerSulfurDioxide;  // moles of product per mole of SO2 consumed
};

constexpr ClausReaction kClausS2{ClausForm::S2, sp::S2, 1.5};
constexpr ClausReaction kClausS8{ClausForm::S8, sp::S8, 0.375};

struct ClausInput {
  double H2S, SO2, H2O, Product;
};

// The pressure's power in the mass-action law, the same in every residual of a search: taken once
// when it cannot fail (a finite pressure), else in each residual, where its failure belongs.
class PressurePower {
 public:
  PressurePower(double pressure, double exponent) : pressure_(pressure), exponent_(exponent) {
    if (std::isfinite(pressure)) power_ = SignedPower(pressure, exponent);
  }
  XReal Value() const { return power_ ? *power_ : SignedPower(pressure_, exponent_); }

 private:
  double pressure_;
  double exponent_;
  std::optional<XReal> power_;
};

// Mass-action residual at extent `xi` (moles of SO2 consumed); its root is the extent.
double ClausResidual(const ClausReaction& reaction, const ClausInput& a, double k,
                     const PressurePower& pressure, double xi) {
  const double h2s = (XReal(a.H2S) - XReal(2.0) * xi).ToDouble();
  const double so2 = (XReal(a.SO2) - xi).ToDouble();
  const double h2o = (XReal(a.H2O) + XReal(2.0) * xi).ToDouble();
  const double product =
      (XReal(a.Product) + XReal(reaction.ProductPerSulfurDioxide) * xi).ToDouble();
  const double total = (XReal(h2s) + so2 + h2o + product).ToDouble();
  if (reaction.Form == ClausForm::S2) {
    return (SignedPower(product, 1.5) * h2o * h2o * pressure.Value() * SignedPower(total, -0.5) -
            XReal(k) * h2s * h2s * so2)
        .ToDouble();
  }
  // The square of H2S keeps its sign here, unlike the plain product of the S2 form.
  return (SignedPower(product, 0.375) * h2o * h2o * pressure.Value() * SignedPower(total, 0.625) -
          SignedPower(h2s, 2.0) * so2 * k)
      .ToDouble();
}

// Secant search from 0.3 H2S and 0.3 SO2. Returns the extent, or 0 after 99 steps without
// meeting the tolerance (with the error entry). A step with equal residuals divides by zero and
// raises NumericFailure to the caller.
double ClausExtent(const ClausReaction& reaction, const ClausInput& a, double k, double pressureAtm,
                   LineSink& messageLog) {
  constexpr int kMaxSteps = 99;
  constexpr double kTolerance = 1e-10;
  const PressurePower pressure(pressureAtm, reaction.Form == ClausForm::S2 ? 0.5 : -0.625);
  double x0 = (XReal(0.3) * a.H2S).ToDouble();
  double x1 = (XReal(0.3) * a.SO2).ToDouble();
  double f0 = ClausResidual(reaction, a, k, pressure, x0);
  double f1 = ClausResidual(reaction, a, k, pressure, x1);
  for (int step = 1; step <= kMaxSteps; ++step) {
    const double x2 = (XReal(x1) - (XReal(x1) - x0) * f1 / (XReal(f1) - f0)).ToDouble();
    if (Abs(XReal(x2) - x1) < XReal(kTolerance)) return x2;
    x0 = x1;
    f0 = f1;
    x1 = x2;
    f1 = ClausResidual(reaction, a, k, pressure, x2);
  }
  WriteErrorEntry(messageLog, ErrorEntry::InitialEstimateFailed);
  return 0.0;
}

// The extent for either form, from the Gibbs energies at temperatureK already in `state`; writes
// H2S, SO2, the product and H2O of `estimated`.
void EstimateClausExtent(const ClausReaction& reaction, EquilibriumState& state, double gasConstant,
                         LineSink& messageLog, SpeciesAmounts amounts, SpeciesAmounts& estimated,
                         double temperatureK, double pressureAtm) {
  const int product = reaction.Product;
  const double coefficient = reaction.ProductPerSulfurDioxide;
  state.Temperature = temperatureK;
  state.Pressure = pressureAtm;
  const auto& g = state.StandardGibbs;
  const double deltaG = (XReal(coefficient) * g[product] + XReal(2.0) * g[sp::H2O] -
                         XReal(2.0) * g[sp::H2S] - g[sp::SO2])
                            .ToDouble();
  const double k = Exp(-XReal(deltaG) / (XReal(gasConstant) * temperatureK)).ToDouble();
  const ClausInput a{amounts[sp::H2S], amounts[sp::SO2], amounts[sp::H2O], amounts[product]};
  const double xi = ClausExtent(reaction, a, k, pressureAtm, messageLog);
  estimated[sp::H2S] = (XReal(a.H2S) - XReal(2.0) * xi).ToDouble();
  estimated[sp::SO2] = (XReal(a.SO2) - xi).ToDouble();
  estimated[product] = (XReal(a.Product) + XReal(coefficient) * xi).ToDouble();
  estimated[sp::H2O] = (XReal(a.H2O) + XReal(2.0) * xi).ToDouble();
}

}  // namespace

void EquilibriumSolver::ClausExtentS2(SpeciesAmounts amounts, SpeciesAmounts& estimated,
                                      double temperatureK, double pressureAtm) {
  EstimateClausExtent(kClausS2, state_, bank_.GasConstant, traces_.Messages, amounts, estimated,
                      temperatureK, pressureAtm);
}

void EquilibriumSolver::ClausExtentS8(SpeciesAmounts amounts, SpeciesAmounts& estimated,
                                      double temperatureK, double pressureAtm) {
  EstimateClausExtent(kClausS8, state_, bank_.GasConstant, traces_.Messages, amounts, estimated,
                      temperatureK, pressureAtm);
}

void EquilibriumSolver::RedistributeSulfur(SulfurVector sulfur, SulfurVector& split,
                                           double temperatureK, double pressureAtm) {
  constexpr int kMaxSteps = 150;
  constexpr double kTolerance = 1e-10;
  constexpr Array1<int, 3> kAtoms{{{2, 6, 8}}};
  constexpr Array1<int, 3> kSpecies{{{sp::S2, sp::S6, sp::S8}}};

  state_.Temperature = temperatureK;
  state_.Pressure = pressureAtm;
  ComputeStandardGibbs();

  // Equilibrium constants of formation of S2, S6 and S8 from a common sulfur activity x:
  // y_j = K_j x^m_j, and the vapour's fractions sum to 1.
  Array1<double, 3> k{};
  for (int j = 1; j <= 3; ++j)
    k[j] =
        Exp(-XReal(state_.StandardGibbs[kSpecies[j]]) / (XReal(bank_.GasConstant) * temperatureK) -
            Ln(pressureAtm))
            .ToDouble();

  double xNew = 10.0;
  double x = xNew;
  int steps = 0;
  for (;;) {
    x = xNew;
    double f = 0.0;
    double slope = 0.0;
    const SignedPowers powerOfX(x);
    for (int j = 1; j <= 3; ++j) f = (XReal(f) + powerOfX(kAtoms[j]) * k[j]).ToDouble();
    f = (XReal(f) - 1.0).ToDouble();
    for (int j = 1; j <= 3; ++j)
      slope = (XReal(slope) + powerOfX(kAtoms[j] - 1) * kAtoms[j] * k[j]).ToDouble();
    xNew = (XReal(x) - XReal(f) / slope).ToDouble();
    ++steps;
    if (steps > kMaxSteps) WriteErrorEntry(traces_.Messages, ErrorEntry::SulfurSplitFailed);
    if (Abs(XReal(1.0) - XReal(xNew) / x) < XReal(kTolerance) || steps > kMaxSteps) break;
  }
  x = xNew;

  Array1<double, 3> y{};
  for (int j = 1; j <= 3; ++j) y[j] = Exp(XReal(kAtoms[j]) * Ln(x) + Ln(k[j])).ToDouble();
  const double atoms =
      (XReal(2.0) * sulfur[1] + XReal(6.0) * sulfur[2] + XReal(8.0) * sulfur[3]).ToDouble();
  const double vapourAtoms = (XReal(2.0) * y[1] + XReal(6.0) * y[2] + XReal(8.0) * y[3]).ToDouble();
  for (int j = 1; j <= 3; ++j) split[j] = (XReal(y[j]) * atoms / vapourAtoms).ToDouble();
}

}  // namespace tav
