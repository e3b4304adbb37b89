// The what-if sweep: each row is the train its settings give on their own, a train without an
// answer is a row with its message, and unknown settings and bad ranges are refused up front.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "model/errors.hpp"
#include "run/train_sweep.hpp"

namespace tav {
namespace {

struct SweepRig {
  SweepRig() { LoadDataBank(bank, TAV_BANK_FILE); }
  DataBank bank;
  NullSink viewer, messages;
  EquilibriumSolver solver{bank, TraceFiles{viewer, messages}};
};

Case LeanCase() {
  return ParseCase(R"({"feed": {"H2S": 25, "CO2": 70, "H2O": 5}})", "lean.json");
}

TEST(TrainSweep, EveryRowIsTheTrainOfItsSettings) {
  SweepRig rig;
  const Case problem = LeanCase();
  TrainSettings train;
  train.AirForRatio = 2.0;
  const struct {
    const char* setting;
    std::vector<double> values;
  } sweeps[] = {
      {"furnace_fraction", {1.0, 0.5}},   {"reheat_C.2", {200.0, 230.0}},
      {"condensers_C.3", {140.0, 125.0}}, {"approach_K", {0.0, 25.0}},
      {"preheat_C", {25.0, 250.0}},       {"target_ratio", {1.8, 2.2}},
  };
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(sweep.setting);
    const std::vector<TrainSweepRow> rows =
        TrainSweep(rig.solver, problem, FurnaceSettings{}, train, sweep.setting, sweep.values);
    ASSERT_EQ(rows.size(), sweep.values.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      TrainSettings alone = train;
      ApplyTrainSetting(alone, sweep.setting, sweep.values[i]);
      const TrainResult r = ClausTrain(rig.solver, problem.Feed,
                                       TrainConditionsOf(problem, FurnaceSettings{}, alone));
      ASSERT_EQ(rows[i].Status, SolveStatus::Solved) << rows[i].Message;
      EXPECT_EQ(rows[i].Value, sweep.values[i]);
      // The first row of a block is the train alone bit for bit; a later one starts its solves
      // from the rows before it, the same answers to the solves' accuracy (the air search's
      // secant steps magnify a solve's last digits about a hundredfold).
      const auto same = [&](double row, double single) {
        if (i % kTrainSweepBlock == 0)
          EXPECT_EQ(row, single);
        else
          EXPECT_NEAR(row, single, 1e-8 * std::fabs(single));
      };
      same(rows[i].Recovery, r.Recovery);
      same(rows[i].TailRatio, r.H2SSO2Ratio);
      same(rows[i].FurnaceK, r.Stages.front().TemperatureOutK);
      EXPECT_EQ(rows[i].WarningCodes.size(), r.Warnings.size());
      // The stack of the same train (kmol/h: SO2 in kg/h from its molar mass).
      ASSERT_EQ(r.Stack.Status, SolveStatus::Solved) << r.Stack.Message;
      EXPECT_TRUE(rows[i].StackBurnt);
      EXPECT_NEAR(rows[i].StackSO2KgH, r.Stack.FlueGas[sp::SO2] * 64.058,
                  1e-6 * rows[i].StackSO2KgH);
      same(rows[i].StackSO2PpmvDryZeroO2, r.Stack.SO2PpmvDryZeroO2);
    }
    EXPECT_NE(rows[0].Recovery, rows[1].Recovery);
  }
  // The CSV: a header and one line per value, the setting's name first.
  const std::vector<TrainSweepRow> rows =
      TrainSweep(rig.solver, problem, FurnaceSettings{}, train, "furnace_fraction", {1.0, 0.5});
  const std::string csv = TrainSweepCsv("furnace_fraction", rows);
  EXPECT_EQ(csv.rfind("furnace_fraction,status,recovery,tail_h2s_so2_ratio,", 0), 0u) << csv;
  EXPECT_NE(csv.find("\n1,1,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("furnace_below_stable_flame"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n0.5,1,"), std::string::npos) << csv;
}

// Rows on 1, 2 and 4 threads: the same bits, whatever worker ran which block.
TEST(TrainSweep, RowsAreTheSameOnAnyNumberOfThreads) {
  SweepRig rig;
  const Case problem = LeanCase();
  TrainSettings train;
  train.AirForRatio = 2.0;
  std::vector<double> values;
  for (double c = 120.0; c <= 150.0; c += 3.0) values.push_back(c);
  const auto run = [&](unsigned threads) {
    return TrainSweep(rig.solver, problem, FurnaceSettings{}, train, "condensers_C.3", values,
                      FlowSettings{}, threads);
  };
  const std::vector<TrainSweepRow> one = run(1);
  ASSERT_EQ(one.size(), values.size());
  for (const unsigned threads : {2u, 4u}) {
    const std::vector<TrainSweepRow> many = run(threads);
    ASSERT_EQ(many.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      SCOPED_TRACE(std::to_string(threads) + " threads, row " + std::to_string(i));
      EXPECT_EQ(many[i].Status, one[i].Status);
      EXPECT_EQ(many[i].Recovery, one[i].Recovery);
      EXPECT_EQ(many[i].TailRatio, one[i].TailRatio);
      EXPECT_EQ(many[i].FurnaceK, one[i].FurnaceK);
      EXPECT_EQ(many[i].OxidantO2Mol, one[i].OxidantO2Mol);
      EXPECT_EQ(many[i].StackSO2PpmvDryZeroO2, one[i].StackSO2PpmvDryZeroO2);
      EXPECT_EQ(many[i].WarningCodes, one[i].WarningCodes);
    }
  }
}

// A point whose train has no answer is a row with the reason; the others are computed.
TEST(TrainSweep, ATrainWithoutAnAnswerIsARowWithItsMessage) {
  SweepRig rig;
  TrainSettings train;
  train.AirForRatio = 2.0;
  // A gas that brings more oxygen than a 2:1 gas holds: no oxidant gives that ratio, a lower
  // one is reached.
  const Case problem =
      ParseCase(R"({"feed": {"H2S": 10, "O2": 10, "N2": 40, "H2O": 5}})", "oxidised.json");
  const std::vector<TrainSweepRow> rows =
      TrainSweep(rig.solver, problem, FurnaceSettings{}, train, "target_ratio", {2.0, 0.01});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Status, SolveStatus::Failed);
  EXPECT_FALSE(rows[0].Message.empty());
  EXPECT_EQ(rows[1].Status, SolveStatus::Solved) << rows[1].Message;
  const std::string csv = TrainSweepCsv("target_ratio", rows);
  EXPECT_NE(csv.find("\n2,-1,,,,,0,,,,\"Sin oxidante"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n0.01"), std::string::npos) << csv;
}

TEST(TrainSweep, BadNamesAndRangesAreRefused) {
  SweepRig rig;
  const Case problem = LeanCase();
  TrainSettings train;
  train.AirForRatio = 2.0;
  EXPECT_THROW(ApplyTrainSetting(train, "reheat_C.4", 200.0), BadInput);
  EXPECT_THROW(ApplyTrainSetting(train, "reheat_C", 200.0), BadInput);
  EXPECT_THROW(ApplyTrainSetting(train, "condensers_C.0", 200.0), BadInput);
  EXPECT_THROW(TrainSweepValues(1.0, 2.0, 0.0), BadInput);
  EXPECT_THROW(TrainSweepValues(1.0, 2.0, -1.0), BadInput);
  EXPECT_THROW(TrainSweepValues(1.0, std::nan(""), 1.0), BadInput);
  EXPECT_THROW(TrainSweepValues(0.0, 1e6, 1.0), BadInput);
  EXPECT_EQ(TrainSweepValues(1.0, 0.5, 0.25), (std::vector<double>{1.0, 0.75, 0.5}));
  EXPECT_EQ(TrainSweepValues(0.0, 0.3, 0.1).size(), 4u);
  // Out of range at one end: refused before any train runs.
  try {
    TrainSweep(rig.solver, problem, FurnaceSettings{}, train, "furnace_fraction", {1.0, 0.2});
    ADD_FAILURE() << "accepted";
  } catch (const BadInput& failure) {
    EXPECT_NE(std::string(failure.what()).find("furnace_fraction = 0.2"), std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace tav
