#pragma once
// What the train and unit commands share: the train's conditions from the case and the command's
// options, and the train's JSON object.

#include <nlohmann/json.hpp>

#include "app/cli/commands.hpp"
#include "claus/claus_train.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"

namespace tav::cli {

// The case's train settings with the command's options over them; BadInput for a setting out of
// range.
TrainConditions TrainConditionsFor(const TrainRequest& request, const Case& problem);

// The train's result as `train --json` prints it (without its notes), amounts in `flows`' unit.
// Units are named in `language`.
nlohmann::ordered_json TrainCommandJson(const TrainResult& result,
                                        const TrainConditions& conditions,
                                        const FlowSettings& flows, Language language);

}  // namespace tav::cli

namespace tav {
struct SulfurRecoveryUnitResult;
}
namespace tav::cli {
// The closed unit's result as `unit --json` prints it: the train's keys with the unit's, amounts in
// `flows`' unit, the stack after the tail-gas unit.
nlohmann::ordered_json UnitJson(const SulfurRecoveryUnitResult& unit,
                                const TrainConditions& conditions, const FlowSettings& flows,
                                Language language);
}  // namespace tav::cli
