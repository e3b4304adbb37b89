// The oxidant for an H2S/SO2 ratio in the tail gas: plants set the air on the tail-gas analyser,
// where the recovery peaks, rather than on the furnace outlet.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "claus/train_search.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

constexpr int kMaxSteps = 200;
// ln(ratio / target) this small is the answer; the oxidant's bracket this narrow (a share of the
// oxidant that burns everything) ends the search, and an answer further from the target than
// kAccepted is no answer.
constexpr double kTolerance = 1e-11;
constexpr double kWidth = 1e-14;
constexpr double kAccepted = 1e-8;
// First step of the walk, a share of the starting oxidant.
constexpr double kFirstStep = 0.01;

struct Point {
  double O2 = 0.0;
  int Sign = 0;         // of ln(ratio / target): + too little oxidant
  double Miss = 0.0;    // ln(ratio / target), when both H2S and SO2 are present
  bool Known = false;   // Miss holds a value
  TrainResult Train{};  // the train at this oxidant
};

}  // namespace

TrainResult AirForTailRatio(EquilibriumSolver& solver, const Composition& feed,
                            const TrainConditions& conditions, TrainRunner run) {
  const double target = conditions.TargetRatio;
  const std::string targetText = FormatFixed(target, 0, 4);
  int32_t runs = 0, solves = 0;
  const auto finish = [&](TrainResult result, std::string message) {
    if (!message.empty()) {
      result.Status = SolveStatus::Failed;
      result.Message = std::move(message);
    }
    result.TrainRuns = runs;
    result.SolveCount = solves;
    return result;
  };

  // The start: the oxidant for the target at the first converter's inlet.
  TrainConditions fixed = conditions;
  fixed.Air = FurnaceAir::ForRatio;
  TrainResult start = run(solver, feed, fixed);
  ++runs;
  solves += start.SolveCount;
  if (start.Status != SolveStatus::Solved) return finish(std::move(start), {});
  fixed.Air = FurnaceAir::GivenOxidant;

  bool stopped = false;
  TrainResult failedTrain;
  const auto evaluate = [&](double o2) {
    Point point;
    point.O2 = o2;
    fixed.OxidantO2Mol = o2;
    point.Train = run(solver, feed, fixed);
    ++runs;
    solves += point.Train.SolveCount;
    if (point.Train.Status != SolveStatus::Solved) {
      stopped = true;
      failedTrain = point.Train;
      return point;
    }
    const double h2s = point.Train.TailGas[sp::H2S], so2 = point.Train.TailGas[sp::SO2];
    if (!(so2 > 0.0)) {
      point.Sign = 1;
    } else if (!(h2s > 0.0)) {
      point.Sign = -1;
    } else {
      point.Known = true;
      point.Miss = std::log(h2s) - std::log(so2) - std::log(target);
      point.Sign = point.Miss > 0.0 ? 1 : point.Miss < 0.0 ? -1 : 0;
    }
    return point;
  };
  const auto done = [](const Point& p) { return p.Known && std::fabs(p.Miss) <= kTolerance; };

  Point a;
  a.O2 = start.Furnace.OxidantO2Mol;
  a.Train = std::move(start);
  {
    const double h2s = a.Train.TailGas[sp::H2S], so2 = a.Train.TailGas[sp::SO2];
    if (so2 > 0.0 && h2s > 0.0) {
      a.Known = true;
      a.Miss = std::log(h2s) - std::log(so2) - std::log(target);
    }
    a.Sign = a.Known ? (a.Miss > 0.0 ? 1 : a.Miss < 0.0 ? -1 : 0) : (so2 > 0.0 ? -1 : 1);
  }
  if (done(a) || a.Sign == 0) return finish(std::move(a.Train), {});

  // Between the oxygen the fuel needs and the oxygen that burns every sulfur, hydrogen and
  // carbon species; the ratio falls as oxidant is added.
  const double least = std::max(0.0, OxygenDemand(feed) - feed[sp::O2]);
  double most = OxygenDemand(feed) + 1.5 * SulfurAtoms(feed) + 0.5 * (feed[sp::H2] + feed[sp::CO]);
  most = std::max(most, least);
  const double width = kWidth * std::max(most, 1.0);

  // Walk away from the start in doubling steps until the sign changes.
  const double direction = a.Sign > 0 ? 1.0 : -1.0;
  double step = kFirstStep * std::max(a.O2, 1e-6 * std::max(most, 1.0));
  Point b;
  bool bracketed = false;
  for (int count = 1; count <= kMaxSteps; ++count) {
    const double next = std::clamp(a.O2 + direction * step, least, most);
    if (next == a.O2) break;
    b = evaluate(next);
    if (stopped) return finish(std::move(failedTrain), {});
    if (done(b)) return finish(std::move(b.Train), {});
    if (b.Sign != a.Sign) {
      bracketed = true;
      break;
    }
    a = std::move(b);
    step *= 2.0;
  }
  if (!bracketed)
    return finish(std::move(a.Train),
                  a.Sign > 0 ? "Ni con el oxidante de la combustión completa baja la relación "
                               "H2S/SO2 del gas de cola a " +
                                   targetText + "."
                             : "Sin oxidante añadido la relación H2S/SO2 del gas de cola ya es "
                               "menor que " +
                                   targetText + ".");

  // Anderson-Björck false position in the oxidant, bisecting where an end's value is unknown.
  if (a.O2 > b.O2) std::swap(a, b);
  double fa = a.Miss, fb = b.Miss;
  int last = 0;
  for (int count = 1; count <= kMaxSteps && b.O2 - a.O2 > width; ++count) {
    double x = a.O2 + (b.O2 - a.O2) / 2;
    if (a.Known && b.Known) {
      const double secant = b.O2 - fb * (b.O2 - a.O2) / (fb - fa);
      if (secant > a.O2 && secant < b.O2) x = secant;
    }
    Point c = evaluate(x);
    if (stopped) return finish(std::move(failedTrain), {});
    if (done(c) || c.Sign == 0) return finish(std::move(c.Train), {});
    if (c.Sign == a.Sign) {
      if (last == -1 && c.Known && b.Known) {
        const double m = 1.0 - c.Miss / fa;
        fb *= m > 0.0 ? m : 0.5;
      }
      a = std::move(c);
      fa = a.Miss;
      last = -1;
    } else {
      if (last == 1 && c.Known && a.Known) {
        const double m = 1.0 - c.Miss / fb;
        fa *= m > 0.0 ? m : 0.5;
      }
      b = std::move(c);
      fb = b.Miss;
      last = 1;
    }
  }
  Point& best = a.Known && (!b.Known || std::fabs(a.Miss) <= std::fabs(b.Miss)) ? a : b;
  if (best.Known && std::fabs(best.Miss) <= kAccepted) return finish(std::move(best.Train), {});
  return finish(std::move(best.Train),
                "No se halló el oxidante que lleva la relación H2S/SO2 del gas de cola a " +
                    targetText + ".");
}

}  // namespace tav
