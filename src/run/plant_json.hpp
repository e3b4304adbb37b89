#pragma once
// The train's and the furnace's results as the JSON documents `tavirelo-cli train --json` and
// `furnace --json` write, built in one place for every front end that hands them out.

#include <cstddef>

#include <nlohmann/json.hpp>

#include "claus/claus_train.hpp"
#include "claus/tail_gas_unit.hpp"
#include "run/plant_flows.hpp"

namespace tav {

using PlantJson = nlohmann::ordered_json;  // keys in the documented order

// An empty object with room for `keys` members. An ordered_json object is a vector of pairs whose
// key is const, which a growing vector copies, values and all, instead of moving them: a document
// filled key by key copied its stages each time it grew.
PlantJson JsonObject(std::size_t keys);

// The train: status, recovery, the stages with their amounts, duties, steam and sulfur, the tail
// gas and the stack, amounts in the flow unit, rates (t/d, kW, kg/h, Nm3/h) null for a batch
// (`mol`), which gives its heats as heat_kJ instead. The stages are named in `language`.
PlantJson TrainJson(const TrainResult& result, const TrainConditions& conditions,
                    const FlowSettings& flows, Language language = Language::Spanish);

// The closed unit's keys over a train document of its last pass (`unit --json`): its status,
// message and overall recovery, the train's own recovery, "tgtu" (hydrogenation, quench, absorber,
// recycle, loop passes), the loop's residual, the sulfur to the stack and the stack after the
// tail-gas unit, the solves; amounts in the flow unit.
void AddUnitKeys(PlantJson& document, const SulfurRecoveryUnitResult& unit, FlowUnit flowUnit);

// The flow-unit keys the furnace document gains: flow_unit, the feed's sulfur in t/d and the air
// in Nm3/h (null for a batch, and the air when none is added).
void AddFurnaceFlows(PlantJson& document, const FurnaceResult& result, const FlowSettings& flows);

// The incinerator's flue gas as the train's "stack": fuel, air and flue gas in the flow unit, SO2
// in kg/h and t/d (null for a batch) and in ppmv dry, as measured and at 0 % O2.
PlantJson StackJson(const IncineratorResult& stack, FlowUnit unit);

// Amounts of species 1..14 in the flow unit.
PlantJson AmountsJson(const Composition& core, FlowUnit unit);

}  // namespace tav
