// The entry point of the equilibrium solver: burn, set up, iterate, copy out, trace.

#include <algorithm>
#include <cmath>

#include "equilibrium/UEquil.hpp"
#include "model/trace_line.hpp"

namespace tav {
namespace {

constexpr double kLowestTemperatureK = 200.0;
constexpr double kHighestTemperatureK = 2500.0;
// Input amounts below this count as absent.
constexpr double kAbsentBelow = 1e-8;
// A result must hold each constraint row and the closure to this fraction.
constexpr double kBalanceTolerance = 1e-6;
// A warm start takes full steps from its first pass, and gives up after this many passes: a
// near start needs a handful.
constexpr double kWarmStartChange = 0.0;
constexpr int32_t kWarmPassLimit = 40;

// The iteration stops on the relative change of the multipliers. When one multiplier is huge
// (an element total many orders of magnitude below the others, an empty field's 670106160 mol
// next to a few moles), that change is tiny while the rows are still far from met; such a
// result breaks the mass balance and must not pass for a solution. Checks every element total
// and restricted amount of the final amounts, and that the species and the inert fill the total.
bool HoldsItsConstraints(const EquilibriumState& s) {
  for (int k = 1; k <= s.ConstraintCount; ++k) {
    double total = 0.0;
    for (int j = 1; j <= s.SpeciesCount; ++j)
      total = (XReal(total) + XReal(s.ExtendedMatrix[k][j]) * s.FinalAmounts[s.SystemSpecies[j]])
                  .ToDouble();
    const XReal target = s.ElementTotals[k];
    if (Abs(XReal(total) - target) > XReal(kBalanceTolerance) * Abs(target)) return false;
  }
  const XReal inert = XReal(s.InertFraction) * s.TotalMoles;
  return Abs(inert - s.InertAmount) <= XReal(kBalanceTolerance) * Abs(XReal(s.TotalMoles));
}

// A species left out of the system or carried as the inert (N2 of the oxygen-excess system, the
// fraction the others leave of 1) can end a few ulps below 0. A negative amount within this share
// of the total moles is that round-off and is set to 0, which moves no balance by more than it;
// a larger one is no solution.
constexpr double kNegativeRoundOff = 1e-12;
// Each element of the result against the feed as the solve took it (amounts below kAbsentBelow
// left out), computed from the bank's atom counts and not from the system's own rows, so that no
// species the system set aside can take atoms with it: within the share of the largest total
// that the iteration itself is held to.
constexpr double kConservation = kBalanceTolerance;

bool ClearRoundOff(Composition& amounts) {
  double total = 0.0;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) total += std::fabs(amounts[i]);
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
    if (!(amounts[i] < 0.0)) continue;
    if (-amounts[i] > kNegativeRoundOff * total) return false;
    amounts[i] = 0.0;
  }
  return true;
}

bool ConservesElements(const DataBank& bank, const Composition& burnt, const Composition& amounts) {
  Array1<long double, 5> in{};
  Array1<long double, 5> out{};
  long double largest = 0.0L;
  for (int e = 1; e <= 5; ++e) {
    for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
      const long double atoms = bank.ElementMatrix[e][i];
      if (!(burnt[i] < kAbsentBelow)) in[e] += atoms * burnt[i];
      out[e] += atoms * amounts[i];
    }
    largest = std::max(largest, std::fabs(in[e]));
  }
  for (int e = 1; e <= 5; ++e)
    if (!(std::fabs(out[e] - in[e]) <= kConservation * largest)) return false;
  return true;
}

// kJ: the amounts weighted by the standard Gibbs energies at the solve temperature.
double TotalGibbsOf(const Composition& amounts, const EquilibriumState& s) {
  double gibbs = 0.0;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i)
    gibbs = (XReal(gibbs) + XReal(amounts[i]) * s.StandardGibbs[i]).ToDouble();
  return gibbs;
}

}  // namespace

EquilibriumSolver::EquilibriumSolver(const DataBank& bank, TraceFiles traces)
    : bank_(bank), traces_(traces) {}

SolveResult EquilibriumSolver::SolveRestrictedEquilibrium(Composition feed,
                                                          RestrictionAmounts restrictions,
                                                          double temperatureK, double pressureAtm) {
  last_ = SolveResult{};
  passCount_ = 0;
  secondMethodIterations_ = 0;
  iterationAnswered_ = false;
  warmAnswered_ = false;
  // Written as a negated range test so that a temperature that is not a number fails too.
  if (!(temperatureK >= kLowestTemperatureK && temperatureK <= kHighestTemperatureK)) {
    WriteErrorEntry(traces_.Messages, ErrorEntry::TemperatureOutOfRange);
    return last_;
  }

  StartWorkingRecord(temperatureK, pressureAtm);
  // The amounts are kept in last_ as each step leaves them, for a caller that goes on after a
  // numeric failure.
  Composition& amounts = last_.Amounts.emplace();
  BurnHydrocarbons(feed, amounts, state_.SolveStatus, traces_.Messages);
  if (state_.SolveStatus == -1) return Finished();
  TakeInput(amounts, restrictions);
  ComputeStandardGibbs();

  if (!TryDampedIteration() && !TrySecondMethod(amounts)) {
    state_.SolveStatus = -1;
    WriteErrorEntry(traces_.Messages, ErrorEntry::EquilibriumNotSolved);
    return Finished();
  }

  const Composition burnt = amounts;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) amounts[i] = state_.FinalAmounts[i];
  if (!ClearRoundOff(amounts) || !ConservesElements(bank_, burnt, amounts)) {
    amounts = burnt;
    state_.SolveStatus = -1;
    WriteErrorEntry(traces_.Messages, ErrorEntry::EquilibriumNotSolved);
    return Finished();
  }
  TraceResult(feed, amounts, temperatureK, pressureAtm);
  last_.TotalGibbs = TotalGibbsOf(amounts, state_);
  last_.Status = SolveStatus::Solved;
  last_.WarmStart = warmAnswered_;
  if (warmDepth_ > 0 && iterationAnswered_) RememberAnswer();
  return Finished();
}

void EquilibriumSolver::StartWorkingRecord(double temperatureK, double pressureAtm) {
  EquilibriumState& s = state_;
  s.SolveStatus = 1;
  s.SpeciesCount = kEquilibriumSpeciesCount;
  s.ConstraintCount = 5;
  s.Temperature = temperatureK;
  s.Pressure = pressureAtm;
  for (int j = 1; j <= kEquilibriumSpeciesCount; ++j) s.SystemSpecies[j] = j;
}

void EquilibriumSolver::TakeInput(const Composition& burnt,
                                  const RestrictionAmounts& restrictions) {
  EquilibriumState& s = state_;
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i)
    s.InputAmounts[i] = XReal(burnt[i]) < XReal(kAbsentBelow) ? 0.0 : burnt[i];

  s.RestrictionList.Fill(RestrictionEntry{});
  int entries = 0;
  for (int k = 1; k <= kRestrictionCount; ++k)
    if (XReal(restrictions[k]) != XReal(0.0))
      s.RestrictionList[++entries] = RestrictionEntry{RestrictedSpecies[k], restrictions[k]};
}

bool EquilibriumSolver::TryDampedIteration() {
  EquilibriumState& s = state_;
  // A warm start begins at its neighbour's fractions, so the estimate's (a Claus extent search,
  // a sixth of a warm solve) are made only if the cold start follows. Where a trace would show
  // the estimate, or the entries of its failures, it is made first as always.
  const bool deferred = warmDepth_ > 0 && traces_.Viewer.Discards() && traces_.Messages.Discards();
  if (deferred)
    EstimateSystem();
  else
    EstimateInitialComposition();
  if (s.SolveStatus != -1 && warmDepth_ > 0 && TryWarmIteration()) {
    warmAnswered_ = true;
    iterationAnswered_ = true;
    return true;
  }
  if (deferred && s.SolveStatus != -1) EstimateStartFractions();
  if (s.SolveStatus != -1) StartFromEstimate();
  bool answered = s.SolveStatus != -1;
  if (answered) {
    IterateElementPotentials();
    answered = s.SolveStatus != -1;
  }
  try {
    if (answered) {
      ComputeFinalMoles();
      answered = HoldsItsConstraints(s);
    }
  } catch (const NumericFailure&) {
    answered = false;
  }
  iterationAnswered_ = answered;
  return answered;
}

// The start of the nearest stored answer of the same system: the potentials at which its basis
// species have the neighbour's fractions at this temperature and pressure. Full Newton steps
// from the first pass, since the start is meant to be close; a start that is not converges
// slowly or not at all, and the pass limit hands it to the cold start soon.
bool EquilibriumSolver::TryWarmIteration() {
  EquilibriumState& s = state_;
  if (answerCount_ == 0) return false;
  const SystemShape shape = ShapeOfSystem();
  const Place here = PlaceOfSystem();
  int nearest = 0;
  double best = 0.0;
  for (int a = 1; a <= answerCount_; ++a) {
    const StoredAnswer& answer = answers_[a];
    if (!(answer.Shape == shape)) continue;
    const double distance = Apart(answer.Where, here);
    if (nearest == 0 || distance < best) {
      nearest = a;
      best = distance;
    }
  }
  if (nearest == 0) return false;

  // The start potentials as the cold start finds them, from the neighbour's fractions instead of
  // the estimate's: the basis species start where the neighbour ended, or, where the neighbour
  // and the one before it lie on a line through here (a sweep, a search's steps), where that
  // line leads.
  const Array1<double, 14> estimate = s.InitialFractions;
  s.InitialFractions = PredictedFractions(nearest, shape, here);
  StartFromEstimate();
  s.InitialFractions = estimate;
  if (s.SolveStatus == -1) {
    s.SolveStatus = 1;
    return false;
  }

  // The attempt writes no trace: only the start that answers does.
  struct Quiet {
    bool& flag;
    explicit Quiet(bool& f) : flag(f) { flag = true; }
    ~Quiet() { flag = false; }
  };
  bool answered = false;
  {
    const Quiet quiet(quiet_);
    try {
      Iterate(kWarmStartChange, kWarmPassLimit);
      answered = s.SolveStatus != -1;
      if (answered) {
        ComputeFinalMoles();
        answered = HoldsItsConstraints(s);
      }
    } catch (const NumericFailure&) {
      answered = false;
    }
  }
  // The cold start goes on from the same estimate.
  s.SolveStatus = 1;
  if (answered) TraceIterations();
  return answered;
}

// The fractions at `here` extrapolated in their logarithms along the line from the second
// nearest answer to the nearest; the nearest's own when no second one lies on that line or `here`
// is far beyond it. A step from a line's second point takes a start error of the order of the
// step to the order of its square: in a sweep a pass fewer.
Array1<double, 14> EquilibriumSolver::PredictedFractions(int nearest, const SystemShape& shape,
                                                         const Place& here) const {
  const StoredAnswer& a = answers_[nearest];
  Array1<double, 14> fractions = a.Fractions;
  // The second: the nearest to a of the others of the same shape.
  int second = 0;
  double best = 0.0;
  for (int b = 1; b <= answerCount_; ++b) {
    if (b == nearest || !(answers_[b].Shape == shape)) continue;
    const double distance = Apart(answers_[b].Where, a.Where);
    if (second == 0 || distance < best) {
      second = b;
      best = distance;
    }
  }
  if (second == 0) return fractions;
  const StoredAnswer& b = answers_[second];
  // here = a + t (a - b) + off, off across the line.
  double along = 0.0, length = 0.0, offset = 0.0;
  for (int i = 1; i <= kPlaceSize; ++i) {
    const double v = a.Where[i] - b.Where[i];
    along += (here[i] - a.Where[i]) * v;
    length += v * v;
  }
  if (!(length > 0.0)) return fractions;
  const double t = along / length;
  for (int i = 1; i <= kPlaceSize; ++i) {
    const double off = here[i] - a.Where[i] - t * (a.Where[i] - b.Where[i]);
    offset += off * off;
  }
  constexpr double kMostSteps = 2.0;       // no further than twice the last step
  constexpr double kLargestOffset = 1e-4;  // share of the line's step, squared: on the line
  if (!(t >= -1.0 && t <= kMostSteps) || !(offset <= kLargestOffset * length)) return fractions;
  for (int j = 1; j <= kEquilibriumSpeciesCount; ++j) {
    const double x = a.Fractions[j];
    const double y = b.Fractions[j];
    if (!(x > 0.0 && y > 0.0)) continue;
    const double predicted = x * std::exp(t * std::log(x / y));
    if (std::isfinite(predicted) && predicted > 0.0) fractions[j] = predicted;
  }
  return fractions;
}

void EquilibriumSolver::RememberAnswer() {
  StoredAnswer& answer = answers_[nextAnswer_];
  answer.Shape = ShapeOfSystem();
  answer.Where = PlaceOfSystem();
  answer.Fractions = state_.MoleFractions;
  nextAnswer_ = nextAnswer_ % kStoredAnswers + 1;
  answerCount_ = std::min(answerCount_ + 1, kStoredAnswers);
}

EquilibriumSolver::SystemShape EquilibriumSolver::ShapeOfSystem() const {
  const EquilibriumState& s = state_;
  SystemShape shape;
  for (int j = 1; j <= s.SpeciesCount; ++j)
    shape.Species = shape.Species << 4 | static_cast<uint64_t>(s.SystemSpecies[j] & 15);
  shape.Species = shape.Species << 4 | static_cast<uint64_t>(s.SpeciesCount);
  shape.Rows = static_cast<uint64_t>(s.ConstraintCount) | static_cast<uint64_t>(s.ElementCount)
                                                              << 4;
  shape.Rows |= static_cast<uint64_t>(s.ReducedSystem) << 8 | static_cast<uint64_t>(absentElements_)
                                                                  << 9;
  for (int r = 1; r <= 6 && s.RestrictionList[r].Amount != 0.0; ++r)
    shape.Rows |= static_cast<uint64_t>(s.RestrictionList[r].Species & 15) << (6 + 4 * r);
  return shape;
}

EquilibriumSolver::Place EquilibriumSolver::PlaceOfSystem() const {
  const EquilibriumState& s = state_;
  Place place{};
  place[1] = std::log(s.Temperature);
  place[2] = std::log(s.Pressure);
  double size = std::fabs(s.InertAmount);
  for (int k = 1; k <= s.ConstraintCount; ++k) size += std::fabs(s.ElementTotals[k]);
  if (!(size > 0.0)) return place;
  place[3] = s.InertAmount / size;
  for (int k = 1; k <= s.ConstraintCount; ++k) place[3 + k] = s.ElementTotals[k] / size;
  return place;
}

double EquilibriumSolver::Apart(const Place& a, const Place& b) {
  double distance = 0.0;
  for (int i = 1; i <= kPlaceSize; ++i) distance += std::fabs(a[i] - b[i]);
  return distance;
}

void EquilibriumSolver::BeginWarmStarts() {
  if (warmDepth_++ == 0) {
    answerCount_ = 0;
    nextAnswer_ = 1;
  }
}

void EquilibriumSolver::EndWarmStarts() {
  if (warmDepth_ > 0 && --warmDepth_ == 0) {
    answerCount_ = 0;
    nextAnswer_ = 1;
  }
}

// Only where the damped iteration gave no answer; its own entries stay in the message log.
bool EquilibriumSolver::TrySecondMethod(const Composition& burnt) {
  bool answered = false;
  try {
    answered = AnswerBySecondMethod(burnt) && HoldsItsConstraints(state_);
  } catch (const NumericFailure&) {
    answered = false;
  }
  if (answered) TraceSecondMethod();
  return answered;
}

void EquilibriumSolver::TraceResult(const Composition& feed, const Composition& amounts,
                                    double temperatureK, double pressureAtm) {
  LineSink& viewer = traces_.Viewer;
  if (viewer.Discards()) return;
  const EquilibriumState& s = state_;
  FixedLine line;
  viewer.WriteLine("");
  line.Text("   T = ").Fixed(temperatureK, 10, 2).Text("   P = ").Fixed(pressureAtm, 10, 2);
  viewer.WriteLine(line.View());
  viewer.WriteLine("");
  viewer.WriteLine("   Especie   Entrada  Iniciales  Salida");
  for (int i = 1; i <= kEquilibriumSpeciesCount; ++i) {
    line.Clear();
    line.Padded(SpeciesNames[i], 10)
        .Fixed(feed[i], 10, 4)
        .Fixed(s.InitialAmounts[i], 10, 4)
        .Fixed(amounts[i], 10, 4);
    viewer.WriteLine(line.View());
  }
}

const SolveResult& EquilibriumSolver::Finished() {
  last_.NewtonPasses = passCount_;
  last_.SecondMethodIterations = secondMethodIterations_;
  return last_;
}

}  // namespace tav
