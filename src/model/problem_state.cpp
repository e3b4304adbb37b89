/*
 * Builds the default problem and checks a problem's values before a run, returning the first value
 * at fault and a sentence that names it in Spanish or English. FindProblemFault checks pressure,
 * then temperature, then hands the feed and the restrictions to FindFeedFault. Each value goes
 * through FaultOf, whose rules depend on the kind of value. The describers turn the fault's Where,
 * Index and Why into text, naming species through SpeciesOf.
 */
#include "model/problem_state.hpp"

#include <cmath>
#include <string_view>

#include "model/field_text.hpp"

namespace tav {

Composition DefaultFeed() {
  Composition feed{};
  feed[sp::H2S] = 212.3535;
  feed[sp::SO2] = 58.2965;
  feed[sp::H2O] = 249.061;
  feed[sp::CO] = 0.0005;
  feed[sp::CO2] = 6.946;
  feed[sp::NH3] = 0.418;
  feed[sp::H2] = 0.88;
  feed[sp::N2] = 719.941;
  feed[sp::O2] = 47.6518;
  return feed;
}

// MinimumTemperature, MinimumComposition and FinalComposition are left as they were; only the
// inputs of a run are reset.
void ProblemState::SetDefaults() {
  Feed = DefaultFeed();
  Restrictions.Fill(0.0);
  SpecifiedPressure = 1.0;
  SpecifiedTemperature = 1273.15;  // 1000 °C
}

namespace {

constexpr double kZeroCelsiusK = 273.15;  // only to show a temperature in the windows' unit

// A fault is returned only when a rule fails: empty or non-finite for every kind of value, not
// above zero for pressure and temperature, negative for a feed amount. A restriction may take any
// finite, non-empty value, so -3 passes.
std::optional<ProblemFault> FaultOf(ProblemFault::Value where, int index, double value) {
  using Reason = ProblemFault::Reason;
  std::optional<Reason> why;
  // The empty marker first: it is a finite number, in range for every value.
  if (value == EmptyValue) {
    why = Reason::Empty;
  } else if (!std::isfinite(value)) {
    why = Reason::NotFinite;
  } else if ((where == ProblemFault::Value::Pressure ||
              where == ProblemFault::Value::Temperature) &&
             !(value > 0.0)) {
    why = Reason::NotAboveZero;
  } else if (where == ProblemFault::Value::Feed && value < 0.0) {
    why = Reason::Negative;
  }
  if (!why) return std::nullopt;
  return ProblemFault{where, index, *why, value};
}

// The number as the windows show it, without the field's leading spaces.
std::string Shown(double value) {
  // Non-finite numbers get fixed text here instead of going through FormatReal. For a finite value
  // the field's leading padding is cut, so a right-aligned "    12.5000" shows as "12.5000".
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "+Inf" : "-Inf");
  const std::string text = FormatReal(value);
  return text.substr(text.find_first_not_of(' '));
}

// A feed fault's Index is a species number; a restriction fault's Index is a slot, turned into its
// species through RestrictedSpecies.
std::string_view SpeciesOf(const ProblemFault& fault) {
  return fault.Where == ProblemFault::Value::Feed ? SpeciesNames[fault.Index]
                                                  : SpeciesNames[RestrictedSpecies[fault.Index]];
}

}  // namespace

std::optional<ProblemFault> FindPressureFault(double pressureAtm) {
  return FaultOf(ProblemFault::Value::Pressure, 0, pressureAtm);
}

std::optional<ProblemFault> FindFeedFault(const Composition& feed,
                                          const RestrictionAmounts& restrictions) {
  // Every feed species is checked before any restriction, so when both hold faults the feed's is
  // returned.
  for (int s = 1; s <= kSpeciesCount; ++s)
    if (auto fault = FaultOf(ProblemFault::Value::Feed, s, feed[s])) return fault;
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    if (auto fault = FaultOf(ProblemFault::Value::Restriction, slot, restrictions[slot]))
      return fault;
  return std::nullopt;
}

std::optional<ProblemFault> FindProblemFault(const ProblemState& problem) {
  if (auto fault = FindPressureFault(problem.SpecifiedPressure)) return fault;
  if (auto fault = FaultOf(ProblemFault::Value::Temperature, 0, problem.SpecifiedTemperature))
    return fault;
  return FindFeedFault(problem.Feed, problem.Restrictions);
}

std::string DescribeProblemFault(const ProblemFault& fault) {
  using Reason = ProblemFault::Reason;
  using Value = ProblemFault::Value;
  std::string what;
  switch (fault.Where) {
    case Value::Pressure:
      what = "El campo P (presión, atm)";
      break;
    case Value::Temperature:
      what = "El campo T (temperatura, C)";
      break;
    case Value::Feed:
      what = "Los moles de " + std::string(SpeciesOf(fault));
      break;
    case Value::Restriction:
      what = "La restricción de " + std::string(SpeciesOf(fault));
      break;
  }
  const bool field = fault.Where == Value::Pressure || fault.Where == Value::Temperature;
  switch (fault.Why) {
    case Reason::Empty:
      // Pressure and temperature are window fields, while feed and restriction values live in the
      // composition editor, so the empty case says where to type. The feed form is plural to agree
      // with "Los moles".
      if (field) return what + " está vacío: escriba un número.";
      return what + (fault.Where == Value::Feed ? " están vacíos" : " está vacía") +
             " en el editor de la composición: escriba un número (0 si no " +
             (fault.Where == Value::Feed ? "hay)." : "se restringe).");
    case Reason::NotFinite:
      return what + (fault.Where == Value::Feed ? " no son" : " no es") + " un número finito (" +
             Shown(fault.Number) + ").";
    case Reason::NotAboveZero:
      if (fault.Where == Value::Pressure)
        return what + " debe ser mayor que 0, no " + Shown(fault.Number) + ".";
      // A temperature fault keeps kelvins in Number but is shown in Celsius: a Number of 0 K reads
      // as -273.1500.
      return what + " debe estar por encima del cero absoluto (-273.15 C), no " +
             Shown(fault.Number - kZeroCelsiusK) + ".";
    case Reason::Negative:
      return what + " no pueden ser negativos (" + Shown(fault.Number) + ").";
  }
  // Reached only for a Reason outside the enumerators.
  return what + " no es válido.";
}

std::string DescribeProblemFaultEnglish(const ProblemFault& fault) {
  using Reason = ProblemFault::Reason;
  using Value = ProblemFault::Value;
  std::string key;
  switch (fault.Where) {
    case Value::Pressure:
      key = "the pressure";
      break;
    case Value::Temperature:
      key = "the temperature";
      break;
    case Value::Feed:
      key = "feed " + std::string(SpeciesOf(fault));
      break;
    case Value::Restriction:
      key = "restriction " + std::string(SpeciesOf(fault));
      break;
  }
  switch (fault.Why) {
    case Reason::Empty:
      // Names the number EmptyValue holds, truncated to an integer, so a reader of a case file can
      // tell it apart from a typed value.
      return key + " is empty (" + std::to_string(static_cast<long long>(EmptyValue)) +
             " stands for an empty field)";
    case Reason::NotFinite:
      return key + " is not a finite number";
    case Reason::NotAboveZero:
      return key + (fault.Where == Value::Pressure ? " must be above 0 atm" : " must be above 0 K");
    case Reason::Negative:
      return key + " must not be negative";
  }
  return key + " is not valid";
}

}  // namespace tav
