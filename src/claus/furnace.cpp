// The furnace's adiabatic temperature and the oxidant for an H2S/SO2 ratio: two bracketed root
// searches, one on the enthalpy balance in temperature, one on the ratio in the oxidant added.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "claus/furnace.hpp"
#include "equilibrium/UEquil.hpp"
#include "model/text_format.hpp"

namespace tav {
namespace {

// The inlet may be anywhere in the solver's range; the enthalpy fits start at 298.15 K, and a
// few tens of kelvins below that they stay within their accuracy.
constexpr double kLowestInletK = 200.0;
constexpr double kHighestInletK = 2500.0;
constexpr int kMaxSearchSteps = 200;
// The temperature search stops when the balance closes to this fraction of the feed's enthalpy
// scale or when its bracket is this narrow; the solver's own convergence sets the floor.
constexpr double kBalanceTolerance = 1e-12;
constexpr double kTemperatureWidthK = 1e-9;
// Where the temperature search starts without a hint, and the bounds of its first step.
constexpr double kFirstGuessK = 1000.0;
constexpr double kLongestFirstStepK = 300.0;
constexpr double kShortestFirstStepK = 0.01;
// The first step is the residual over the heat capacity of the gas as it is (no reaction), a
// little lengthened: the equilibrium gas takes more heat per kelvin, so the root is nearer than
// that step and the step brackets it.
constexpr double kFirstStepFactor = 1.1;
// The oxidant search stops when ln(ratio / target) is this small or when its bracket is this
// narrow a fraction of the oxidant of complete combustion. A result off the target by more than
// kRatioAccepted is no result.
constexpr double kRatioTolerance = 1e-11;
constexpr double kOxidantWidth = 1e-13;
constexpr double kRatioAccepted = 1e-8;

// O2 that burns one mole of each equilibrium species to SO2, CO2, H2O and N2 (O2 gives its own).
constexpr Array1<double, kEquilibriumSpeciesCount> kOxygenToBurn{
    {{1.5, 0.0, 0.0, 0.5, 0.0, 1.5, 3.0, 2.0, 6.0, 8.0, 0.75, 0.5, 0.0, -1.0}}};
// The same with the sulfur brought to elemental sulfur instead (SO2 gives oxygen back): the
// oxygen of a 2:1 gas, where the search for the oxidant starts.
constexpr Array1<double, kEquilibriumSpeciesCount> kOxygenToSulfur{
    {{0.5, -1.0, 0.0, 0.5, 0.0, 0.5, 1.0, 0.0, 0.0, 0.0, 0.75, 0.5, 0.0, -1.0}}};
// First step of the oxidant search, a fraction of the oxygen of complete combustion.
constexpr double kFirstOxidantStep = 0.02;
// From a start near the answer (a loop's pass before) the first step is this much smaller.
constexpr double kHintedOxidantStep = 0.02 * 1e-4;

std::string Kelvin(double temperatureK) {
  return FormatFixed(temperatureK, 0, 2) + " K";
}

// One point of a bracketed search: where, and either the residual there or only the side it
// lies on (a point whose residual cannot be computed but whose sign is known).
template <typename Payload>
struct Probe {
  double X = 0.0;
  double Value = 0.0;
  bool Known = false;
  int Sign = 0;
  Payload Data{};
};

template <typename Payload>
Probe<Payload> Measured(double x, double value, Payload data) {
  return {x, value, true, value > 0.0 ? 1 : value < 0.0 ? -1 : 0, std::move(data)};
}

template <typename Payload>
Probe<Payload> Sided(double x, int sign, Payload data) {
  return {x, 0.0, false, sign, std::move(data)};
}

// Root between `a` and `b` (a.X < b.X, opposite signs) by the Anderson-Björck variant of the false
// position, bisecting where an end is known only by its sign. `evaluate(x)` returns the probe at x,
// or nothing to stop the search (it records why). Returns the known probe nearest the root (or an
// end when none is known), nothing when stopped.
template <typename Payload, typename Evaluate>
std::optional<Probe<Payload>> BracketedRoot(Probe<Payload> a, Probe<Payload> b, Evaluate evaluate,
                                            double valueTolerance, double widthTolerance) {
  double fa = a.Value, fb = b.Value;  // the ends' values as the false position weighs them
  int lastReplaced = 0;               // -1 a, +1 b
  for (int step = 1; step <= kMaxSearchSteps && b.X - a.X > widthTolerance; ++step) {
    const double middle = a.X + (b.X - a.X) / 2;
    double x = middle;
    if (a.Known && b.Known) {
      x = b.X - fb * (b.X - a.X) / (fb - fa);
      if (!(x > a.X && x < b.X)) x = middle;
    }
    std::optional<Probe<Payload>> c = evaluate(x);
    if (!c) return std::nullopt;
    if (c->Known && std::fabs(c->Value) <= valueTolerance) return c;
    if (c->Sign == a.Sign) {
      if (lastReplaced == -1 && c->Known && b.Known) {
        const double m = 1.0 - c->Value / fa;
        fb *= m > 0.0 ? m : 0.5;
      }
      a = std::move(*c);
      fa = a.Value;
      lastReplaced = -1;
    } else {
      if (lastReplaced == 1 && c->Known && a.Known) {
        const double m = 1.0 - c->Value / fb;
        fa *= m > 0.0 ? m : 0.5;
      }
      b = std::move(*c);
      fb = b.Value;
      lastReplaced = 1;
    }
  }
  if (a.Known && (!b.Known || std::fabs(a.Value) <= std::fabs(b.Value))) return a;
  return b;
}

// Where a walk towards a root ended: two probes of opposite signs (Lower.X < Upper.X), or the
// probe at the end of the range when the sign never changed (Bracketed false, in Lower).
template <typename Payload>
struct Walk {
  bool Stopped = false;
  bool Bracketed = false;
  Probe<Payload> Lower, Upper;
};

// Walks from `start` towards the root of a function that rises (`rising`) or falls with x, in
// steps that double from `firstStep`, never leaving [lowest, highest]. Probing only near the
// answer spares the solver the ends of the range, where its equilibria are hardest.
template <typename Payload, typename Evaluate>
Walk<Payload> WalkToRoot(Probe<Payload> start, bool rising, double firstStep, double lowest,
                         double highest, Evaluate evaluate) {
  Walk<Payload> walk;
  const int direction = (start.Sign > 0) == rising ? -1 : 1;
  double step = firstStep;
  Probe<Payload> last = std::move(start);
  for (int count = 1; count <= kMaxSearchSteps; ++count) {
    const double x = std::clamp(last.X + direction * step, lowest, highest);
    if (x == last.X) break;  // at the end of the range
    std::optional<Probe<Payload>> next = evaluate(x);
    if (!next) {
      walk.Stopped = true;
      return walk;
    }
    if (next->Sign != last.Sign) {
      walk.Bracketed = true;
      if (direction > 0) {
        walk.Lower = std::move(last);
        walk.Upper = std::move(*next);
      } else {
        walk.Lower = std::move(*next);
        walk.Upper = std::move(last);
      }
      return walk;
    }
    last = std::move(*next);
    step *= 2;
  }
  walk.Lower = std::move(last);
  return walk;
}

enum class Outcome { Found, BelowRange, AboveRange, SolveFailed, NoFuel };

// The gas at one temperature of the search and what the balance makes of it.
struct GasState {
  Composition Gas{};
  double GasEnthalpyKJ = 0.0;
  double HeatLossKJ = 0.0;
};

// The feed before its oxidant and the oxidant added, for an oxidant preheated apart.
struct FeedParts {
  const Composition& AcidGas;
  double OxidantO2Mol = 0.0;
  double OxidantN2Mol = 0.0;
};

class AdiabaticSearch {
 public:
  AdiabaticSearch(EquilibriumSolver& solver, const Composition& feed,
                  const FurnaceConditions& conditions, const FeedParts& parts)
      : solver_(solver), feed_(feed), conditions_(conditions), parts_(parts) {}

  // Fills the temperature, gas and enthalpies of `result`; returns why it did not find one. The
  // search starts at `hintK` (a temperature found for a similar feed) or at 1000 K.
  Outcome Run(FurnaceResult& result, std::optional<double> hintK) {
    const double highestK = kFurnaceHighestK - conditions_.ApproachK;
    const double startK = std::clamp(hintK.value_or(kFirstGuessK), kFurnaceLowestK, highestK);
    const DataBank& bank = solver_.Bank();
    RequireEnthalpyData(bank, kEquilibriumSpeciesCount);
    feedEnthalpy_ = FeedEnthalpy();
    double scale = 0.0;
    for (int s = 1; s <= kSpeciesCount; ++s) {
      if (feed_[s] == 0.0) continue;
      scale +=
          feed_[s] * (std::fabs(SpeciesEnthalpy(bank, s, conditions_.InletTemperatureK)) + 1.0);
    }
    result.Feed = feed_;
    result.FeedEnthalpyKJ = feedEnthalpy_;
    if (OxygenDemand(feed_) > feed_[sp::O2]) {
      result.Message = ErrorMessage(ErrorEntry::InsufficientOxygen);
      return Outcome::NoFuel;
    }

    // Short of equilibrium by the approach: the gas at T has the composition of T + approach.
    const double approachK = conditions_.ApproachK;
    const auto evaluate = [&](double temperatureK) -> std::optional<Probe<GasState>> {
      const double equilibriumK = temperatureK + approachK;
      const SolveResult solve = solver_.SolveRestrictedEquilibrium(
          feed_, conditions_.Restrictions, equilibriumK, conditions_.PressureAtm);
      ++result.SolveCount;
      if (solve.Status != SolveStatus::Solved) {
        result.Message = "No se resolvió el equilibrio químico a " + Kelvin(equilibriumK) + ".";
        return std::nullopt;
      }
      GasState state;
      state.Gas = *solve.Amounts;
      state.GasEnthalpyKJ = CompositionEnthalpy(bank, state.Gas, temperatureK);
      state.HeatLossKJ = HeatLoss(state.Gas);
      const double residual = state.GasEnthalpyKJ - (feedEnthalpy_ - state.HeatLossKJ);
      return Measured(temperatureK, residual, std::move(state));
    };

    std::optional<Probe<GasState>> found = evaluate(startK);
    if (!found) return Outcome::SolveFailed;
    if (found->Sign != 0) {
      const double firstStepK = FirstStep(*found);
      auto walk =
          WalkToRoot(std::move(*found), true, firstStepK, kFurnaceLowestK, highestK, evaluate);
      if (walk.Stopped) return Outcome::SolveFailed;
      if (!walk.Bracketed && walk.Lower.Sign > 0) {
        result.Message =
            "El gas no alcanza 298.15 K: la entalpía de la alimentación no basta para el gas en "
            "equilibrio a esa temperatura.";
        return Outcome::BelowRange;
      }
      if (!walk.Bracketed) {
        result.Message =
            "El gas supera 2500 K: la temperatura adiabática queda por encima del intervalo de "
            "cálculo (298.15 a 2500 K).";
        return Outcome::AboveRange;
      }
      found = BracketedRoot(std::move(walk.Lower), std::move(walk.Upper), evaluate,
                            kBalanceTolerance * scale, kTemperatureWidthK);
      if (!found) return Outcome::SolveFailed;
    }
    result.AdiabaticTemperatureK = found->X;
    result.Gas = found->Data.Gas;
    result.GasEnthalpyKJ = found->Data.GasEnthalpyKJ;
    result.HeatLossKJ = found->Data.HeatLossKJ;
    return Outcome::Found;
  }

 private:
  // The acid gas at its inlet temperature and the oxidant at its own, when it is preheated apart.
  double FeedEnthalpy() const {
    const DataBank& bank = solver_.Bank();
    const double airK = conditions_.AirInletTemperatureK;
    if (airK == 0.0 || airK == conditions_.InletTemperatureK)
      return CompositionEnthalpy(bank, feed_, conditions_.InletTemperatureK);
    Composition oxidant{};
    oxidant[sp::O2] = parts_.OxidantO2Mol;
    oxidant[sp::N2] = parts_.OxidantN2Mol;
    return CompositionEnthalpy(bank, parts_.AcidGas, conditions_.InletTemperatureK) +
           CompositionEnthalpy(bank, oxidant, airK);
  }

  double FirstStep(const Probe<GasState>& probe) const {
    const Composition& gas = probe.Data.Gas;
    const double heatCapacity = CompositionEnthalpy(solver_.Bank(), gas, probe.X + 0.5) -
                                CompositionEnthalpy(solver_.Bank(), gas, probe.X - 0.5);
    if (!(heatCapacity > 0.0)) return kLongestFirstStepK;
    return std::clamp(kFirstStepFactor * std::fabs(probe.Value) / heatCapacity, kShortestFirstStepK,
                      kLongestFirstStepK);
  }

  // The loss is a share of the heat released: what the gas formed gives up on cooling to the
  // inlet temperature. A gas that took heat in loses none.
  double HeatLoss(const Composition& gas) const {
    if (conditions_.HeatLossPercent == 0.0) return 0.0;
    const double released =
        feedEnthalpy_ - CompositionEnthalpy(solver_.Bank(), gas, conditions_.InletTemperatureK);
    return released > 0.0 ? conditions_.HeatLossPercent / 100.0 * released : 0.0;
  }

  EquilibriumSolver& solver_;
  const Composition& feed_;
  const FurnaceConditions& conditions_;
  const FeedParts& parts_;
  double feedEnthalpy_ = 0.0;
};

void CheckConditions(const Composition& feed, const FurnaceConditions& conditions) {
  const double inlet = conditions.InletTemperatureK;
  if (!(inlet >= kLowestInletK && inlet <= kHighestInletK))
    throw BadInput(
        "La temperatura de entrada debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).");
  const double loss = conditions.HeatLossPercent;
  if (!(loss >= 0.0 && loss < 100.0))
    throw BadInput(
        "La pérdida de calor debe estar entre 0 y 100 % del calor liberado (sin llegar a 100).");
  if (!(std::isfinite(conditions.PressureAtm) && conditions.PressureAtm > 0.0))
    throw BadInput("La presión debe ser mayor que 0 atm.");
  const double air = conditions.AirInletTemperatureK;
  if (!(air == 0.0 || (air >= kLowestInletK && air <= kHighestInletK)))
    throw BadInput(
        "La temperatura de entrada del aire debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).");
  if (!(conditions.ApproachK >= 0.0 && conditions.ApproachK <= 500.0))
    throw BadInput("La aproximación al equilibrio del horno debe estar entre 0 y 500 K.");
  double total = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    if (!(std::isfinite(feed[s]) && feed[s] >= 0.0))
      throw BadInput("La cantidad de " + std::string(SpeciesNames[s]) +
                     " en la alimentación debe ser un número no negativo.");
    total += feed[s];
  }
  if (!(total > 0.0)) throw BadInput("La alimentación está vacía.");
}

double Total(const Composition& feed) {
  double total = 0.0;
  for (double amount : feed) total += amount;
  return total;
}

// Moles of the species that carry sulfur, each counted once, as the conversion counts them.
double SulfurCarriers(const Composition& gas) {
  return gas[sp::H2S] + gas[sp::SO2] + gas[sp::COS] + gas[sp::CS2] + gas[sp::S2] + gas[sp::S6] +
         gas[sp::S8];
}

// H2S/SO2: infinite without SO2, not a number without either.
double RatioOf(const Composition& gas) {
  if (gas[sp::SO2] > 0.0) return gas[sp::H2S] / gas[sp::SO2];
  return gas[sp::H2S] > 0.0 ? std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::quiet_NaN();
}

// The furnace with `oxygenMol` of oxidant added; the outcome says why no temperature was found.
Outcome Burn(EquilibriumSolver& solver, const Composition& feed, double oxygenMol,
             double nitrogenPerOxygen, const FurnaceConditions& conditions, FurnaceResult& result,
             std::optional<double> hintK = std::nullopt) {
  Composition withOxidant = feed;
  result.OxidantO2Mol = oxygenMol;
  result.OxidantN2Mol = oxygenMol * nitrogenPerOxygen;
  withOxidant[sp::O2] += result.OxidantO2Mol;
  withOxidant[sp::N2] += result.OxidantN2Mol;
  result.OxidantPerMolFeed = (result.OxidantO2Mol + result.OxidantN2Mol) / Total(feed);
  const FeedParts parts{feed, result.OxidantO2Mol, result.OxidantN2Mol};
  const Outcome outcome =
      AdiabaticSearch(solver, withOxidant, conditions, parts).Run(result, hintK);
  result.Status = outcome == Outcome::Found ? SolveStatus::Solved : SolveStatus::Failed;
  if (outcome == Outcome::Found) {
    result.Message.clear();
    result.Conversion = SulfurCarriers(result.Gas) > 0.0 ? Conversion(result.Gas) : 0.0;
    result.H2SSO2Ratio = RatioOf(result.Gas);
  }
  return outcome;
}

}  // namespace

double OxidantNitrogenPerOxygen(double oxygenFraction) {
  if (!(oxygenFraction >= kAirOxygenFraction && oxygenFraction <= 1.0))
    throw BadInput(
        "La fracción de O2 del oxidante debe estar entre 0.21 (aire) y 1 (oxígeno puro).");
  if (oxygenFraction == kAirOxygenFraction) return kAirNitrogenPerOxygen;
  return (1.0 - oxygenFraction) / oxygenFraction;
}

FurnaceResult AdiabaticTemperature(EquilibriumSolver& solver, const Composition& feed,
                                   const FurnaceConditions& conditions) {
  const WarmStartScope warm(solver);
  CheckConditions(feed, conditions);
  FurnaceResult result;
  Burn(solver, feed, 0.0, 0.0, conditions, result);
  return result;
}

FurnaceResult FurnaceWithOxidant(EquilibriumSolver& solver, const Composition& feed,
                                 double oxidantO2Mol, double oxygenFraction,
                                 const FurnaceConditions& conditions) {
  const WarmStartScope warm(solver);
  CheckConditions(feed, conditions);
  const double nitrogenPerOxygen = OxidantNitrogenPerOxygen(oxygenFraction);
  if (!(std::isfinite(oxidantO2Mol) && oxidantO2Mol >= 0.0))
    throw BadInput("El O2 añadido con el oxidante debe ser un número no negativo.");
  FurnaceResult result;
  Burn(solver, feed, oxidantO2Mol, nitrogenPerOxygen, conditions, result);
  return result;
}

OxidantBracket OxidantSearchBracket(const Composition& feed) {
  OxidantBracket bracket;
  bracket.LeastO2Mol = std::max(0.0, OxygenDemand(feed) - feed[sp::O2]);
  double most = OxygenDemand(feed), start = OxygenDemand(feed);
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    most += kOxygenToBurn[s] * feed[s];
    start += kOxygenToSulfur[s] * feed[s];
  }
  bracket.MostO2Mol = std::max(most, bracket.LeastO2Mol);
  bracket.StartO2Mol = std::clamp(start, bracket.LeastO2Mol, bracket.MostO2Mol);
  return bracket;
}

FurnaceResult AirForRatio(EquilibriumSolver& solver, const Composition& feed, double targetRatio,
                          double oxygenFraction, const FurnaceConditions& conditions,
                          const Composition* joining, double startO2Mol) {
  const WarmStartScope warm(solver);
  CheckConditions(feed, conditions);
  const double nitrogenPerOxygen = OxidantNitrogenPerOxygen(oxygenFraction);
  if (!(targetRatio > 0.0 && targetRatio <= kHighestTargetRatio))
    throw BadInput("La relación H2S/SO2 buscada debe ser mayor que 0 y no pasar de 1000.");
  const std::string target = FormatFixed(targetRatio, 0, 4);

  Composition joined{};  // what joins the furnace gas before the ratio is measured
  if (joining != nullptr) joined = *joining;
  if (!(SulfurCarriers(feed) - feed[sp::SO2] > 0.0)) {
    FurnaceResult result;
    result.Feed = feed;
    result.Message = "La alimentación no contiene H2S ni otro azufre que el oxidante lleve a SO2.";
    return result;
  }

  OxidantBracket bracket = OxidantSearchBracket(feed);
  if (joining != nullptr) {
    // The bypassed acid gas counts in the ratio: the search spans the oxygen of the whole gas.
    Composition whole = feed;
    for (int s = 1; s <= kSpeciesCount; ++s) whole[s] += joined[s];
    const OxidantBracket all = OxidantSearchBracket(whole);
    bracket.MostO2Mol = std::max(all.MostO2Mol, bracket.LeastO2Mol);
    bracket.StartO2Mol = std::clamp(all.StartO2Mol, bracket.LeastO2Mol, bracket.MostO2Mol);
  }
  const double least = bracket.LeastO2Mol, most = bracket.MostO2Mol;
  const bool hinted = startO2Mol > least && startO2Mol < most;
  const double start = hinted ? startO2Mol : bracket.StartO2Mol;
  const double firstStep = (hinted ? kHintedOxidantStep : kFirstOxidantStep) * std::max(most, 1e-6);

  int32_t solves = 0;
  std::optional<double> hintK;  // the adiabatic temperature of the last oxidant tried
  FurnaceResult failed;         // the result whose failure stopped the search
  const auto evaluate = [&](double oxygenMol) -> std::optional<Probe<FurnaceResult>> {
    FurnaceResult result;
    const Outcome outcome =
        Burn(solver, feed, oxygenMol, nitrogenPerOxygen, conditions, result, hintK);
    solves += result.SolveCount;
    switch (outcome) {
      case Outcome::Found: {
        hintK = result.AdiabaticTemperatureK;
        const double h2s = result.Gas[sp::H2S] + joined[sp::H2S];
        const double so2 = result.Gas[sp::SO2] + joined[sp::SO2];
        if (!(so2 > 0.0)) return Sided(oxygenMol, 1, std::move(result));
        if (!(h2s > 0.0)) return Sided(oxygenMol, -1, std::move(result));
        const double miss = std::log(h2s) - std::log(so2) - std::log(targetRatio);
        return Measured(oxygenMol, miss, std::move(result));
      }
      // Too little oxidant to warm the gas to the range at all: the ratio is above any target.
      case Outcome::BelowRange:
        return Sided(oxygenMol, 1, std::move(result));
      // More heat than the range holds: oxidant enough for the target or more.
      case Outcome::AboveRange:
        return Sided(oxygenMol, -1, std::move(result));
      default:
        failed = std::move(result);
        return std::nullopt;
    }
  };
  const auto finish = [&](FurnaceResult result, std::string message) {
    if (!message.empty()) {
      result.Status = SolveStatus::Failed;
      result.Message = std::move(message);
    }
    result.SolveCount = solves;
    return result;
  };
  const auto accepted = [](const Probe<FurnaceResult>& probe) {
    return probe.Known && std::fabs(probe.Value) <= kRatioAccepted;
  };

  std::optional<Probe<FurnaceResult>> found = evaluate(start);
  if (!found) return finish(std::move(failed), {});
  if (!accepted(*found)) {
    auto walk = WalkToRoot(std::move(*found), false, firstStep, least, most, evaluate);
    if (walk.Stopped) return finish(std::move(failed), {});
    if (!walk.Bracketed) {
      Probe<FurnaceResult>& end = walk.Lower;
      // The least oxidant tried is what the hydrocarbons need beyond the feed's own O2, if any.
      const std::string leastOxidant = least > 0.0
                                           ? "Con solo el oxidante que queman los hidrocarburos (" +
                                                 FormatFixed(least, 0, 4) + " mol de O2)"
                                           : "Sin oxidante añadido";
      if (end.Sign > 0)
        return finish(std::move(end.Data),
                      "Ni con el oxidante de la combustión completa baja la relación H2S/SO2 a " +
                          target + ".");
      if (!end.Known)
        return finish(
            std::move(end.Data),
            leastOxidant + " el gas ya supera 2500 K; no se busca la relación " + target + ".");
      return finish(std::move(end.Data), leastOxidant + " la relación H2S/SO2 ya es " +
                                             FormatFixed(end.Data.H2SSO2Ratio, 0, 4) +
                                             ", menor que " + target + ".");
    }
    found = BracketedRoot(std::move(walk.Lower), std::move(walk.Upper), evaluate, kRatioTolerance,
                          kOxidantWidth * std::max(most, 1.0));
    if (!found) return finish(std::move(failed), {});
  }
  if (accepted(*found)) return finish(std::move(found->Data), {});
  // The bracket closed on the edge of the temperature range, not on the target: the ratio is
  // still above it where the gas leaves the top of the range, or already below it where the gas
  // first reaches the bottom.
  const bool tooHot = found->Known ? found->Sign > 0 : found->Sign < 0;
  return finish(std::move(found->Data),
                tooHot ? "Con este oxidante el gas supera 2500 K antes de que la relación H2S/SO2 "
                         "baje a " +
                             target + "."
                       : "La relación H2S/SO2 no llega a " + target +
                             ": con menos oxidante el gas no alcanza 298.15 K.");
}

}  // namespace tav
