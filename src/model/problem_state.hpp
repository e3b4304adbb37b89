#pragma once
// The problem a calculation starts from and the figures it leaves.

#include <optional>
#include <string>

#include "model/catalogue.hpp"

namespace tav {

// The problem of a front end: what the main window keeps between calculation runs (one instance,
// shared by reference with the editor and the run), or what a problem file holds.
struct ProblemState {
  Composition Feed{};
  RestrictionAmounts Restrictions{};
  double SpecifiedPressure = 0.0;     // atm
  double SpecifiedTemperature = 0.0;  // K
  double MinimumTemperature = 0.0;    // K; 0 when the last search did not converge
  Composition MinimumComposition{};
  Composition FinalComposition{};

  // The defaults set when the main window is created: Feed, Restrictions, pressure, temperature.
  void SetDefaults();
};

// The default furnace feed (moles).
Composition DefaultFeed();

// The first value of a problem that no calculation may start from and no case may keep: empty
// (EmptyValue, the number an empty field or cell stands for), not finite, a pressure not above 0,
// a temperature not above 0 K, or a negative feed amount. A restriction may be negative (it is
// then simply held there) but not empty. Every front end asks this before a run or a save.
struct ProblemFault {
  enum class Value { Pressure, Temperature, Feed, Restriction };
  enum class Reason { Empty, NotFinite, NotAboveZero, Negative };
  Value Where = Value::Pressure;
  int Index = 0;  // the species (Feed) or the restriction slot (Restriction); 0 otherwise
  Reason Why = Reason::Empty;
  double Number = 0.0;  // the value at fault (K for a temperature)
};

// Pressure (atm), temperature (K), then the feed and the restrictions in their order.
std::optional<ProblemFault> FindProblemFault(const ProblemState& problem);
// The feed and the restrictions alone, for calculations that take neither the problem's pressure
// nor its temperature.
std::optional<ProblemFault> FindFeedFault(const Composition& feed,
                                          const RestrictionAmounts& restrictions);
// One pressure (atm) alone.
std::optional<ProblemFault> FindPressureFault(double pressureAtm);

// The fault in a sentence that names the field or the species: in Spanish, as the windows name
// them ("P", "T", the editor's columns), and in English with the case file's keys.
std::string DescribeProblemFault(const ProblemFault& fault);
std::string DescribeProblemFaultEnglish(const ProblemFault& fault);

}  // namespace tav
