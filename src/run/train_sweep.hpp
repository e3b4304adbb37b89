#pragma once
// What if: one setting of the train swept over a range, each point a whole train, for the train
// window's chart and the command line's train-sweep. The settings are the case's as the window and
// the command line hold them (°C, shares, K of approach).

#include <string>
#include <string_view>
#include <vector>

#include "claus/claus_train.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/train_settings.hpp"

namespace tav {

// Most trains one sweep runs.
inline constexpr std::size_t kMaxTrainSweepPoints = 1001;
// Rows run one after another, each train's solves warmed by the rows before it in the block; a
// block starts cold, so a row's answer does not depend on the thread that ran it.
inline constexpr std::size_t kTrainSweepBlock = 4;

// The settings a sweep may vary, by the names the command line takes:
//   target_ratio         H2S/SO2 the air is set for (at the first converter, or in the tail gas
//                        when the case sets the air on the tail gas)
//   furnace_fraction     share of the acid gas through the furnace
//   reheat_C.K           converter K's inlet, °C (K = 1..3)
//   condensers_C.K       condenser K's outlet, °C (K = 1..4)
//   boiler_C             waste-heat boiler outlet, °C
//   acid_gas_inlet_C, air_inlet_C, preheat_C (both), °C
//   approach_K           every converter's approach, K; approach_K.K one converter's
//   furnace_approach_K   the furnace's approach, K
//   hydrolysis           share of COS and CS2 hydrolysed in the first converter
std::vector<std::string> TrainSweepSettingNames();

// The settings with `name` set to `value`. BadInput for an unknown name or a unit the train
// lacks; the value's range is checked where the settings are checked.
void ApplyTrainSetting(TrainSettings& train, std::string_view name, double value);

struct TrainSweepRow {
  double Value = 0.0;
  SolveStatus Status = SolveStatus::Failed;
  std::string Message;  // why the train stopped; empty when it ran to the end
  double Recovery = 0.0;
  double TailRatio = 0.0;     // H2S/SO2 of the tail gas (+infinity without SO2)
  double FurnaceK = 0.0;      // 0 when the furnace has no answer
  double FurnaceRatio = 0.0;  // H2S/SO2 at the furnace outlet
  double OxidantO2Mol = 0.0;  // O2 added with the oxidant, in the flow unit
  // The stack after the incinerator the train burns its tail gas in: StackBurnt false when the
  // train or the incinerator has no answer. SO2 in kg/h is NaN for a batch (flow unit mol).
  bool StackBurnt = false;
  double StackSO2KgH = 0.0;
  double StackSO2PpmvDryZeroO2 = 0.0;  // ppmv dry, corrected to 0 % O2
  std::vector<std::string> WarningCodes;
};

// from, from + step, ... up to `to` (from may be above `to`: then the steps go down). BadInput
// for values that are not finite, a step not above 0, more than kMaxTrainSweepPoints points, or
// settings out of range at either end (naming the setting).
std::vector<double> TrainSweepValues(double from, double to, double step);

// The train at every value, fed the case's feed in `flows`' unit as the train command feeds it.
// A train without an answer gives a row with its message and the sweep goes on.
std::vector<TrainSweepRow> TrainSweep(EquilibriumSolver& solver, const Case& problem,
                                      const FurnaceSettings& furnace, const TrainSettings& train,
                                      std::string_view setting, const std::vector<double>& values,
                                      const FlowSettings& flows = FlowSettings{},
                                      unsigned threads = 0);

// The rows as CSV (UTF-8, LF, point decimals, an empty field for a value that does not exist):
//   <setting>,status,recovery,tail_h2s_so2_ratio,furnace_temperature_C,furnace_h2s_so2_ratio,
//   oxidant_o2_mol,stack_so2_kg_h,stack_so2_ppmv_dry_0pct_o2,warnings,message
std::string TrainSweepCsv(std::string_view setting, const std::vector<TrainSweepRow>& rows);

}  // namespace tav
