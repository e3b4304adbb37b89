/*
 * Reads and writes the case's "flow_unit" and "feed_total" settings and converts the feed between
 * the case's unit and the core's amounts. FlowSettingsOf parses the stored section texts, and
 * SetFlowSettings writes them back through Put. CoreFeed either converts each amount directly or,
 * when a total is given, scales mole proportions to that total.
 */
#include "run/plant_flows.hpp"

#include <algorithm>
#include <cmath>

#include "model/errors.hpp"
#include "run/case_json.hpp"

namespace tav {
namespace {

constexpr std::string_view kUnitKey = "flow_unit";
constexpr std::string_view kTotalKey = "feed_total";

// No text removes the key; otherwise the entry is updated where it stands or appended at the end.
void Put(Case& problem, std::string_view key, const std::optional<std::string>& text) {
  auto& settings = problem.Settings;
  const auto found = std::find_if(settings.begin(), settings.end(),
                                  [&](const auto& setting) { return setting.first == key; });
  if (!text) {
    if (found != settings.end()) settings.erase(found);
  } else if (found != settings.end()) {
    found->second = *text;
  } else {
    settings.emplace_back(std::string(key), *text);
  }
}

}  // namespace

// Keys not given leave the defaults: KmolPerH, UnitGiven false, no total.
FlowSettings FlowSettingsOf(const Case& problem, std::string_view source) {
  const CaseReader reader(source);
  FlowSettings settings;
  for (const auto& [key, text] : problem.Settings) {
    if (key == kUnitKey) {
      const CaseJson value = reader.Section(text, key);
      // A value that is not a string gets the same refusal as an unknown unit name.
      const auto unit = value.is_string() ? FlowUnitNamed(value.get<std::string>()) : std::nullopt;
      if (!unit)
        reader.Fail("\"flow_unit\" must be one of " + std::string(FlowUnitNames()) + ", not " +
                    DescribeValue(value));
      settings.Unit = *unit;
      settings.UnitGiven = true;
    } else if (key == kTotalKey) {
      const double total = reader.Number(reader.Section(text, key), key);
      // reader.Number has already refused non-finite values; this refuses 0 and negatives.
      if (!(total > 0.0))
        reader.Fail("\"feed_total\" must be above 0, not " + CaseJson(total).dump());
      settings.FeedTotal = total;
    }
  }
  return settings;
}

void SetFlowSettings(Case& problem, const FlowSettings& settings) {
  // Checked before either key changes, so a refused total leaves the case untouched.
  if (settings.FeedTotal && !(std::isfinite(*settings.FeedTotal) && *settings.FeedTotal > 0.0))
    throw BadInput("the feed total must be a number above 0");
  // The unit is written only when UnitGiven, so a case read without "flow_unit" is saved without
  // it, even though Unit holds KmolPerH.
  Put(problem, kUnitKey,
      settings.UnitGiven ? std::optional(CaseJson(std::string(FlowUnitName(settings.Unit))).dump())
                         : std::nullopt);
  Put(problem, kTotalKey,
      settings.FeedTotal ? std::optional(CaseJson(*settings.FeedTotal).dump()) : std::nullopt);
}

Composition CoreFeed(const Case& problem, const FlowSettings& settings) {
  Composition core{};
  if (!settings.FeedTotal) {
    // With no total, each species' amount is converted from the unit on its own.
    for (int s = 1; s <= kSpeciesCount; ++s)
      core[s] = ToCoreAmount(problem.Feed[s], settings.Unit, s);
    return core;
  }
  // Proportions by mole: the total in the unit is sum of y_i x (the unit of one mole of i).
  double proportions = 0.0, perMole = 0.0;
  for (int s = 1; s <= kSpeciesCount; ++s) {
    proportions += problem.Feed[s];
    // perMole is the total, in the unit, that the proportions stand for. Example: with H2S 1 and
    // H2O 3 in a unit where one core mole is one unit, perMole is 4; a total of 8 gives a scale of
    // 2, so the core gets H2S 2 and H2O 6.
    perMole += problem.Feed[s] * FromCoreAmount(1.0, settings.Unit, s);
  }
  if (!(proportions > 0.0)) throw BadInput("a feed total needs a feed of something");
  const double scale = *settings.FeedTotal / perMole;  // core amount per unit of proportion
  for (int s = 1; s <= kSpeciesCount; ++s) core[s] = problem.Feed[s] * scale;
  return core;
}

double SulfurInFlowUnit(double coreAtoms, FlowUnit unit) {
  // For kg/h the result is a mass, the sulfur atoms times kAtomicWeightS.
  if (unit == FlowUnit::KgPerH) return coreAtoms * kAtomicWeightS;
  return FromCoreAmount(coreAtoms, unit, sp::H2S);  // a molar unit: the same for every species
}

double TotalInFlowUnit(const Composition& core, FlowUnit unit) {
  double total = 0.0;
  // Each species is converted before summing, so for kg/h the result is the gas's total mass.
  for (int s = 1; s <= kSpeciesCount; ++s) total += FromCoreAmount(core[s], unit, s);
  return total;
}

}  // namespace tav
