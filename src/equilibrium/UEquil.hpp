#pragma once
// The restricted equilibrium solver (element potentials, damped Newton), the standard Gibbs
// energies at temperature and the sulfur conversion built on it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "equilibrium/equilibrium_state.hpp"
#include "equilibrium/solve_status.hpp"
#include "model/catalogue.hpp"
#include "model/data_bank.hpp"
#include "model/one_based.hpp"
#include "model/trace_log.hpp"
#include "numerics/UNumera.hpp"
#include "physics/UFisica.hpp"

namespace tav {

using SpeciesAmounts = Array1<double, 14>;  // amounts of the equilibrium species 1..14
using SulfurVector = Array1<double, 3>;     // S2, S6, S8

// What one restricted equilibrium solve gives back.
struct SolveResult {
  // The equilibrium amounts when solved. A failed solve leaves the feed as far as the combustion
  // took it (the feed itself when the oxygen is short of its hydrocarbons); none when it rejected
  // the temperature before anything was burnt.
  std::optional<Composition> Amounts;
  std::optional<double> TotalGibbs;  // kJ; only a solved result has one
  SolveStatus Status = SolveStatus::Failed;
  int32_t NewtonPasses = 0;            // of the damped iteration, converged or not
  int32_t SecondMethodIterations = 0;  // 0 when the second method was not needed
  // The damped iteration started from an earlier answer (see WarmStartScope) and gave this one.
  bool WarmStart = false;
};

// One solver owns one working record. Solvers share nothing, so two of them (each with its own
// trace files) can run side by side on different threads.
class EquilibriumSolver {
 public:
  EquilibriumSolver(const DataBank& bank, TraceFiles traces);

  // Burns the hydrocarbons, holds the restricted species at their amounts and minimises the
  // Gibbs energy at temperatureK and pressureAtm. A failed solve writes its error entries in the
  // message log. The steps that guard nothing (the combustion, the input's comparisons, the total
  // Gibbs energy) raise NumericFailure on amounts beyond a double.
  SolveResult SolveRestrictedEquilibrium(Composition feed, RestrictionAmounts restrictions,
                                         double temperatureK, double pressureAtm);
  // The last solve's result as far as it went. After a NumericFailure escaped a solve, its
  // Amounts are those the solve had reached: callers that go on after such a failure take them
  // from here.
  const SolveResult& LastResult() const { return last_; }

  // The steps of a solve, each on the working record.
  void ComputeStandardGibbs();
  void ClausExtentS2(SpeciesAmounts amounts, SpeciesAmounts& estimated, double temperatureK,
                     double pressureAtm);
  void ClausExtentS8(SpeciesAmounts amounts, SpeciesAmounts& estimated, double temperatureK,
                     double pressureAtm);
  void RedistributeSulfur(SulfurVector sulfur, SulfurVector& split, double temperatureK,
                          double pressureAtm);
  void EstimateInitialComposition();
  void InitializeMultipliers();
  void BuildExtendedMatrix();
  void IterateElementPotentials();
  void ComputeResiduals();
  double JacobianEntry(int32_t row, int32_t column) const;
  static double StepFactor(double change);
  void ComputeFinalMoles();

  EquilibriumState& State() { return state_; }
  const EquilibriumState& State() const { return state_; }
  const DataBank& Bank() const { return bank_; }
  TraceFiles Traces() const { return traces_; }
  // Newton passes of the last iteration (converged or not).
  int32_t PassCount() const { return passCount_; }

  // The second method, tried when the damped iteration gives no answer: the Gibbs minimum of the
  // 14 species with the same held amounts, Gibbs energies and pressure. On success the working
  // record holds the final amounts and the constraint rows they meet; `burnt` is the feed after
  // hydrocarbon combustion. Fails for a feed with nothing in it, a held amount that is negative
  // or more than the elements allow, and a pressure that is not positive.
  bool AnswerBySecondMethod(const Composition& burnt);
  // The viewer-log line of a solve the second method answered.
  void TraceSecondMethod();
  static constexpr std::string_view kSecondMethodTrace =
      " Segundo método (Newton con búsqueda lineal) : Iteraciones : ";
  // Iterations of the second method in the last solve; 0 when it was not needed.
  int32_t SecondMethodIterations() const { return secondMethodIterations_; }

  // Warm starts, for callers whose design leaves the start of each solve free (searches, sweeps,
  // the train's units, a recycle loop); see WarmStartScope. Within the outermost Begin/End pair
  // each solve first tries the damped iteration from the element potentials of the nearest
  // answer found since Begin (same system of species and rows; nearest in temperature, pressure
  // and element shares), quietly and with a short pass limit, and takes the cold start when that
  // gives no answer. Begin at the outermost level forgets every earlier answer, so a search gives
  // the same bits whatever the solver solved before it.
  void BeginWarmStarts();
  void EndWarmStarts();
  bool WarmStarts() const { return warmDepth_ > 0; }
  // After the usual stop (a relative change of 1e-7), full Newton passes until the change is
  // below 1e-14 or stops falling: answers to the last digits, for comparing two starts.
  void SetPolish(bool polish) { polish_ = polish; }

 private:
  // The steps of SolveRestrictedEquilibrium.
  void StartWorkingRecord(double temperatureK, double pressureAtm);
  // The burnt feed's species 1..14 (amounts below 1e-8 count as absent) and the active
  // restrictions, listed in order.
  void TakeInput(const Composition& burnt, const RestrictionAmounts& restrictions);
  // Start point, damped iteration and final amounts; true when these hold their constraints.
  bool TryDampedIteration();
  // The start multipliers from the estimate (basis species and their potentials).
  void StartFromEstimate();
  // With the system built from the estimate: the iteration from the nearest stored answer.
  // False, having written nothing, when there is none or it gives no answer.
  bool TryWarmIteration();
  // The damped iteration from the multipliers set; `startChange` sets the first pass's damping,
  // and 0 makes every step a full one.
  void Iterate(double startChange, int32_t passLimit);
  void TraceIterations();
  void WriteError(ErrorEntry entry);
  // The answer just found by the damped iteration, for later warm starts.
  void RememberAnswer();
  // What makes two systems the same: species by position, rows, held species.
  struct SystemShape {
    uint64_t Species = 0;
    uint64_t Rows = 0;
    friend bool operator==(const SystemShape&, const SystemShape&) = default;
  };
  SystemShape ShapeOfSystem() const;
  // Where a system lies among others of its shape: ln T, ln P and the share of each row's total.
  static constexpr int kPlaceSize = kMaxRows + 3;
  using Place = Array1<double, kPlaceSize>;
  Place PlaceOfSystem() const;
  // How far apart two places are: the sum of their coordinates' differences.
  static double Apart(const Place& a, const Place& b);
  // The start fractions of a warm start from the stored answer `nearest`.
  Array1<double, 14> PredictedFractions(int nearest, const SystemShape& shape,
                                        const Place& here) const;
  bool TrySecondMethod(const Composition& burnt);
  // The viewer-log table of a solved problem: feed, estimate and result of every species.
  void TraceResult(const Composition& feed, const Composition& amounts, double temperatureK,
                   double pressureAtm);
  // last_ with the counters of this solve.
  const SolveResult& Finished();

  // EstimateInitialComposition in two halves, for a warm start that may not need the second: the
  // system (fixed shares, oxygen, matrix), then the start fractions (the sulfur vapour's Claus
  // estimate, the held amounts). Each sets SolveStatus -1 where the whole would.
  void EstimateSystem();
  void EstimateStartFractions();
  // The steps of EstimateInitialComposition, on InitialAmounts; `l` is the input as it came.
  void EstimateFixedShares(const SpeciesAmounts& l);
  void EstimateOxygenUse(const SpeciesAmounts& l);
  // All the H2S burnt to SO2: the 8 species and 4 rows without sulfur vapour, H2S or NH3.
  void SwitchToOxygenExcessSystem();
  void EstimateSulfurVapour(const SpeciesAmounts& l);
  void PlaceRestrictedAmounts();
  void ComputeInitialFractions();
  // The steps of InitializeMultipliers after the estimate.
  bool ChooseBasisSpecies();
  bool SolveStartPotentials();

  // The steps of BuildExtendedMatrix.
  int RestrictionRowCount() const;
  bool RestrictionsFit(int restrictionRows) const;
  void FillElementRows();
  bool AddRestrictionRows(int restrictionRows);
  void NormaliseRows();
  void TraceExtendedMatrix();

  // Values that stay the same in every Newton pass of one iteration; those of the rows alone are
  // kept from one iteration to the next while the rows stay the same.
  //
  // Most of the matrices' entries are 0 (a species holds two or three of the five elements), and
  // a term with a zero factor adds an exact 0 to a finite sum, which leaves it as it is: each sum
  // of a pass runs over the nonzero terms only, in the same order, and gives the same bits.
  struct PassConstants {
    Array1<XReal, 14> LogSigma{};
    // D_ij * Sigma_j, the weights of exp(t_j) in the residuals: [i][j].
    Matrix1<long double, kMaxRows, 14> WeightedSigma{};
    // The Jacobian entries that are summed: all of them, except that E_kj = D_kj for k >= 2 makes
    // J_ik = J_ki for i, k >= 2 (the same products, summed in the same order), so only one of
    // each such pair is.
    static constexpr int kMaxEntries = kMaxRows * kMaxRows;
    int EntryCount = 0;
    Array1<Array1<XReal, kMaxEntries>, 14> Products{};  // [j][entry]: D_ij * E_kj
    Matrix1<int, kMaxRows, kMaxRows> EntryOf{};         // entry that holds J_ik

    // The nonzero terms of species j: rows of a_kj (the mole fractions), of E_kj (the residuals'
    // exponents), of D_ij Sigma_j (the residuals' sums), and entries of D_ij E_kj (the Jacobian).
    template <int N>
    struct Terms {
      int Count = 0;
      Array1<int, N> Index{};
      void Add(int index) { Index[++Count] = index; }
    };
    Array1<Terms<kMaxRows>, 14> AtomRows{};
    Array1<Terms<kMaxRows>, 14> ExponentRows{};
    Array1<Terms<kMaxRows>, 14> WeightRows{};
    Array1<Terms<kMaxEntries>, 14> EntryTerms{};

    // The rows the products were made from.
    bool Built = false;
    int Rows = 0;
    int Columns = 0;
    Matrix1<int32_t, kMaxRows, 14> Atoms{};
    Matrix1<double, kMaxRows, 14> Constraint{};
    Matrix1<double, kMaxRows, 14> Exponent{};

    bool SameRows(const EquilibriumState& s) const;
    // Everything above for the working record's rows and Sigma.
    void Prepare(const EquilibriumState& s);
  };
  // pi from lambda: pi_k = lambda_k (k >= 2), pi_1 = lambda_1 - sum_k>=2 Q_k lambda_k.
  void UpdateElementPotentials();
  // The steps of a Newton pass besides the Jacobian and the residuals.
  // x_j = exp(ln Sigma_j + sum_k a_kj pi_k) of every species in the system.
  void ComputeMoleFractions(const PassConstants& constants);
  // The Newton step from AugmentedMatrix into LinearSolution; false, with its entry, when the
  // system has no solution.
  bool SolveNewtonStep();
  // The multipliers moved by the damped step; returns their largest relative change. `change`
  // is the change of the pass before, which sets the damping.
  double TakeDampedStep(double change);
  // The whole Jacobian into AugmentedMatrix: each entry equal to JacobianEntry(i, k), bit for bit.
  void FillJacobian(const PassConstants& constants);
  // Element rows whose total is 0 leave the system, with every species made of such an element.
  // Called with the element rows and their totals built; true when a row left.
  bool DropAbsentElements();
  // Position of a species in the system; 0 when it is not in it.
  int32_t PositionOf(int32_t species) const;
  // Basis species of the start system when elements are absent: the restricted species for their
  // rows, then, for the element rows, the usual basis species where present, then any other
  // species with an estimate, each taken when it is independent of those before it.
  bool ChooseBasisAmongPresent();
  // The residuals with the weights D_ij * Sigma_j and the nonzero terms given.
  void ComputeResiduals(const PassConstants& constants);

  // ln Sigma_j as the iteration took it, for the final amounts: the same logarithms of the same
  // values, taken again only for a Sigma that has changed since.
  struct LogSigmaMemo {
    Array1<XReal, 14> Logarithm{};
    Array1<double, 14> Sigma{};
    int Count = 0;
    XReal Of(const Array1<double, 14>& sigma, int j) const {
      return j <= Count && Sigma[j] == sigma[j] ? Logarithm[j] : Ln(sigma[j]);
    }
  };

  const DataBank& bank_;
  TraceFiles traces_;
  EquilibriumState state_{};
  int32_t passCount_ = 0;
  int32_t secondMethodIterations_ = 0;
  bool absentElements_ = false;  // the system of this solve lost element rows
  SolveResult last_;
  LogSigmaMemo logSigma_;
  PassConstants passConstants_;

  // Answers remembered for warm starts: a ring of the latest, in fixed storage.
  struct StoredAnswer {
    SystemShape Shape{};
    Place Where{};
    Array1<double, 14> Fractions{};  // final mole fractions by species
  };
  static constexpr int kStoredAnswers = 64;
  Array1<StoredAnswer, kStoredAnswers> answers_{};
  int32_t answerCount_ = 0;
  int32_t nextAnswer_ = 1;
  int32_t warmDepth_ = 0;
  bool quiet_ = false;  // the warm attempt writes nothing to the traces
  bool polish_ = false;
  bool iterationAnswered_ = false;  // the last answer came from the damped iteration
  bool warmAnswered_ = false;
};

// Warm starts for the lifetime of the scope (nested scopes share the outermost one's answers).
class WarmStartScope {
 public:
  explicit WarmStartScope(EquilibriumSolver& solver) : solver_(solver) {
    solver_.BeginWarmStarts();
  }
  ~WarmStartScope() { solver_.EndWarmStarts(); }
  WarmStartScope(const WarmStartScope&) = delete;
  WarmStartScope& operator=(const WarmStartScope&) = delete;

 private:
  EquilibriumSolver& solver_;
};

// Share of the sulfur present as S2, S6 and S8: E / (E + H2S + SO2 + COS + CS2), with
// E = 2 S2 + 6 S6 + 8 S8. A denominator of 0 is a NumericFailure.
double Conversion(const Composition& composition);

// One solve with the user's restrictions and the conversion of its result.
struct ConversionResult {
  double Conversion = 0.0;  // 0 when the solve rejected the temperature before burning anything
  SolveStatus Status = SolveStatus::Failed;
  std::optional<double> TotalGibbs;  // kJ, when the solve succeeded
};

// Makes exactly one solve. A failed solve that still left a composition (the feed or the burnt
// feed) gives the conversion of that composition. A gas without sulfur has no conversion: that is
// a NumericFailure, as in Conversion.
ConversionResult SulfurConversion(EquilibriumSolver& solver, Composition feed,
                                  RestrictionAmounts restrictions, double temperatureK,
                                  double pressureAtm);

// The forward difference (0.5 K) of the unrestricted conversion.
struct SlopeResult {
  double Slope = 0.0;  // 0 when a solve failed
  SolveStatus Status = SolveStatus::Solved;
  // Of the last solve that left any (the one at temperatureK + 0.5 K when both did).
  std::optional<Composition> Amounts;
  int32_t Solves = 0;  // equilibrium solves made: 1 when the first failed, else 2
};

SlopeResult ConversionSlope(EquilibriumSolver& solver, Composition feed, double temperatureK,
                            double pressureAtm);

// The secant search for the temperature where the slope of the unrestricted conversion is zero.
struct MinimumSearchResult {
  std::optional<double> TemperatureK;  // only when the search converged
  // Failed when the search did not converge, and also when it converged past a slope that could
  // not be computed.
  SolveStatus Status = SolveStatus::Failed;
  Composition Amounts{};  // of the last solve that left any; zeros when none did
  int32_t Solves = 0;     // equilibrium solves made
  // Converged on the middle of the range after stepping out of it twice in a row: the curve has
  // no minimum in the range, and TemperatureK is that replacement, not a zero of the slope.
  bool AtRangeEdge = false;
};

MinimumSearchResult FindMinimumConversionTemperature(EquilibriumSolver& solver, Composition feed,
                                                     double pressureAtm);

}  // namespace tav
