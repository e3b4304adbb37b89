#pragma once
// The plant's flows: the case's "flow_unit" (the unit of the feed's numbers) and "feed_total"
// (then the feed's numbers are proportions of that total), the feed as the core takes it, and the
// core's amounts back in the case's unit.
//   {"flow_unit": "lbmol/h", "feed_total": 479.93, "feed": {"H2S": 60.65, ...}, ...}
// A case without "flow_unit" is read as kmol/h by the plant's calculations (the furnace and the
// train), which say so; the report and the main window read the feed as mol, as always.

#include <optional>
#include <string>
#include <string_view>

#include "model/catalogue.hpp"
#include "model/units.hpp"
#include "run/case_file.hpp"

namespace tav {

struct FlowSettings {
  FlowUnit Unit = FlowUnit::KmolPerH;
  bool UnitGiven = false;           // false: the case gave no "flow_unit"
  std::optional<double> FeedTotal;  // in Unit; the feed's numbers are then proportions
  friend bool operator==(const FlowSettings&, const FlowSettings&) = default;
};

// The note the plant's front ends give for a case without "flow_unit".
inline constexpr std::string_view kFlowUnitAssumedNote =
    "the case gives no flow_unit: its feed is read as kmol/h";

// The case's flow settings. BadInput naming `source` and the key for a unit that is not one of
// FlowUnitNames() or a total that is not a number above 0.
FlowSettings FlowSettingsOf(const Case& problem, std::string_view source);

// Puts the settings into the case; a unit not given and no total leave the keys out.
void SetFlowSettings(Case& problem, const FlowSettings& settings);

// The feed in the core's amounts (kmol/h for a flow, mol for a batch). With a total, the feed's
// numbers are mole proportions of it (of its mass for kg/h). BadInput for a total with a feed of
// nothing.
Composition CoreFeed(const Case& problem, const FlowSettings& settings);

// A core amount of a species in the unit.
inline double InFlowUnit(double core, FlowUnit unit, int species) {
  return FromCoreAmount(core, unit, species);
}
// Sulfur atoms (core amount) in the unit: as mass of sulfur for kg/h, else as moles of S.
double SulfurInFlowUnit(double coreAtoms, FlowUnit unit);
// Total of a gas (core amounts) in the unit.
double TotalInFlowUnit(const Composition& core, FlowUnit unit);

}  // namespace tav
