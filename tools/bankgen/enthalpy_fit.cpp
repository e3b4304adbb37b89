// Enthalpy fits of the 24 species (blocks 2 and 3 of the data bank) from the coefficient records.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"
#include "physics/UFisica.hpp"

namespace tav::bankgen {
namespace {

constexpr int kTerms = 5;
constexpr long double kJoulesPerCalorie = 4.187L;  // the program's 0.004187 kJ/cal
// Iterations of the reweighting that turns the least-squares fit into the smallest largest error.
constexpr int kReweightings = 40;
// Points at which the stored fit is compared with the record: one a kelvin.
constexpr int kCheckPoints = 2203;

const NasaInterval& IntervalOf(const NasaRecord& record, long double temperatureK) {
  for (const auto& interval : record.intervals) {
    if (temperatureK <= interval.maxK) return interval;  // below the first: the first one
  }
  return record.intervals.back();
}

// The terms of the integral of Cp from 298.15 K, in cal/mol per unit coefficient.
std::array<long double, kTerms> Basis(long double temperatureK) {
  const auto terms = [](long double t) {
    return std::array<long double, kTerms>{t, t * t / 2, t * t * t / 3, t * t * t * t / 4, -1 / t};
  };
  const auto at = terms(temperatureK / 1000);
  const auto reference = terms(static_cast<long double>(kEnthalpyReferenceK) / 1000);
  std::array<long double, kTerms> basis{};
  for (int j = 0; j < kTerms; ++j) basis[j] = 1000 * (at[j] - reference[j]);
  return basis;
}

// Least squares of rows * x = rhs by Householder reflections (the normal equations would lose
// half the digits to the spread of t^4 and 1/t).
std::array<long double, kTerms> LeastSquares(std::vector<std::array<long double, kTerms>> rows,
                                             std::vector<long double> rhs) {
  const std::size_t m = rows.size();
  for (int j = 0; j < kTerms; ++j) {
    long double norm = 0;
    for (std::size_t i = j; i < m; ++i) norm += rows[i][j] * rows[i][j];
    norm = std::sqrt(norm);
    if (norm == 0) throw BadInput("enthalpy fit: the sampled terms are not independent");
    const long double alpha = rows[j][j] > 0 ? -norm : norm;
    std::vector<long double> v(m - j);
    for (std::size_t i = j; i < m; ++i) v[i - j] = rows[i][j];
    v[0] -= alpha;
    long double vv = 0;
    for (long double x : v) vv += x * x;
    const auto reflect = [&](auto&& element) {
      long double dot = 0;
      for (std::size_t i = j; i < m; ++i) dot += v[i - j] * element(i);
      const long double scale = 2 * dot / vv;
      for (std::size_t i = j; i < m; ++i) element(i) -= scale * v[i - j];
    };
    for (int k = j; k < kTerms; ++k)
      reflect([&](std::size_t i) -> long double& { return rows[i][k]; });
    reflect([&](std::size_t i) -> long double& { return rhs[i]; });
  }
  std::array<long double, kTerms> x{};
  for (int j = kTerms - 1; j >= 0; --j) {
    long double sum = rhs[j];
    for (int k = j + 1; k < kTerms; ++k) sum -= rows[j][k] * x[k];
    x[j] = sum / rows[j][j];
  }
  return x;
}

// Ten significant digits: far below the fit's error, and the file no longer depends on the last
// bit of the platform's logarithm.
double Rounded(long double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9e", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

long double SampleK(int k) {
  return static_cast<long double>(kFitLowK) +
         (static_cast<long double>(kFitHighK) - kFitLowK) * k / (kFitSamples - 1);
}

}  // namespace

const Array1<std::string_view, kSpeciesCount> kRecordNames{{{"H2S",
                                                             "SO2",
                                                             "H2O",
                                                             "CO",
                                                             "CO2",
                                                             "COS",
                                                             "CS2",
                                                             "S2",
                                                             "S6",
                                                             "S8",
                                                             "NH3",
                                                             "H2",
                                                             "N2",
                                                             "O2",
                                                             "CH4",
                                                             "C2H4",
                                                             "C2H6",
                                                             "C3H6,propylene",
                                                             "C3H8",
                                                             "C4H8,1-butene",
                                                             "C4H10,isobutane",
                                                             "C4H10,n-butane",
                                                             "C5H12,i-pentane",
                                                             "C5H12,n-pentane"}}};

long double NasaEnthalpy(const NasaRecord& record, long double temperatureK) {
  const NasaInterval& c = IntervalOf(record, temperatureK);
  const long double t = temperatureK;
  const auto a = [&](int i) {
    return static_cast<long double>(c.a[static_cast<std::size_t>(i - 1)]);
  };
  const long double hOverRT = -a(1) / (t * t) + a(2) * std::log(t) / t + a(3) + a(4) * t / 2 +
                              a(5) * t * t / 3 + a(6) * t * t * t / 4 + a(7) * t * t * t * t / 5 +
                              static_cast<long double>(c.b1) / t;
  return kNasaGlennGasConstant * t * hOverRT;
}

EnthalpyFit FitEnthalpy(const NasaRecord& record) {
  if (!record.IsGas()) throw BadInput("record " + record.name + " is not a gas");
  const long double reference = NasaEnthalpy(record, kEnthalpyReferenceK);
  std::vector<std::array<long double, kTerms>> basis(kFitSamples);
  std::vector<long double> target(kFitSamples);
  for (int k = 0; k < kFitSamples; ++k) {
    basis[k] = Basis(SampleK(k));
    target[k] = (NasaEnthalpy(record, SampleK(k)) - reference) / kJoulesPerCalorie;
  }

  // Lawson's reweighting: each least-squares pass weighs the samples by how far the previous one
  // missed them, which drives the fit towards the smallest largest error.
  std::vector<long double> weights(kFitSamples, 1.0L / kFitSamples);
  std::array<long double, kTerms> best{};
  long double bestWorst = INFINITY;
  for (int pass = 0; pass < kReweightings; ++pass) {
    std::vector<std::array<long double, kTerms>> rows(kFitSamples);
    std::vector<long double> rhs(kFitSamples);
    for (int k = 0; k < kFitSamples; ++k) {
      const long double root = std::sqrt(weights[k]);
      for (int j = 0; j < kTerms; ++j) rows[k][j] = root * basis[k][j];
      rhs[k] = root * target[k];
    }
    const auto x = LeastSquares(std::move(rows), std::move(rhs));
    long double worst = 0, weighted = 0;
    std::vector<long double> miss(kFitSamples);
    for (int k = 0; k < kFitSamples; ++k) {
      long double fitted = 0;
      for (int j = 0; j < kTerms; ++j) fitted += x[j] * basis[k][j];
      miss[k] = std::fabs(fitted - target[k]);
      worst = std::max(worst, miss[k]);
      weighted += weights[k] * miss[k];
    }
    if (worst < bestWorst) {
      bestWorst = worst;
      best = x;
    }
    if (!(weighted > 0)) break;  // an exact fit
    for (int k = 0; k < kFitSamples; ++k) weights[k] = weights[k] * miss[k] / weighted;
  }
  if (!std::isfinite(bestWorst)) throw BadInput("enthalpy fit of " + record.name + " failed");

  EnthalpyFit fit;
  for (int j = 0; j < kTerms; ++j) fit.Coefficients[j] = Rounded(best[j]);
  // Rounded to 1e-6 kJ/mol like the Gibbs energies, then stored as the program converts it.
  // (+ 0.0 turns a -0 of the reference elements into 0.)
  fit.FormationCalories =
      StoredCalories(std::round(static_cast<double>(reference) * 1e3) / 1e6 + 0.0);

  // The error of what the program computes from the stored values, kelvin by kelvin.
  DataBank bank{};
  for (int j = 0; j < kTerms; ++j) bank.Block2[1][j + 1] = fit.Coefficients[j];
  bank.Block3[1] = fit.FormationCalories;
  for (int k = 0; k < kCheckPoints; ++k) {
    const long double t = static_cast<long double>(kFitLowK) +
                          (static_cast<long double>(kFitHighK) - kFitLowK) * k / (kCheckPoints - 1);
    const double error = std::fabs(SpeciesEnthalpy(bank, 1, static_cast<double>(t)) -
                                   static_cast<double>(NasaEnthalpy(record, t) / 1000));
    if (error > fit.WorstErrorKJ) {
      fit.WorstErrorKJ = error;
      fit.WorstAtK = static_cast<double>(t);
    }
  }
  return fit;
}

Array1<EnthalpyFit, kSpeciesCount> FitEnthalpies(const std::vector<NasaRecord>& records) {
  for (int s = 1; s <= kSpeciesCount; ++s) FindRecord(records, kRecordNames[s]);  // all there?
  Array1<EnthalpyFit, kSpeciesCount> fits;
  for (int s = 1; s <= kSpeciesCount; ++s)
    fits[s] = FitEnthalpy(FindRecord(records, kRecordNames[s]));
  return fits;
}

}  // namespace tav::bankgen
