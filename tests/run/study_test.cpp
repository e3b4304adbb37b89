// Uncertainty studies: the generator and spreads against the numbers Python's random.Random
// draws (printed by Python 3.11 for these seeds), the samples, the percentiles, and one sample's
// train.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "run/study.hpp"

namespace tav {
namespace {

// random(), random(), random(), normalvariate(60, 3), uniform(3, 7), triangular(20, 40, 25)
// from random.Random(seed); the last seed takes two 32-bit words.
TEST(StudyRandomTest, DrawsWhatPythonsGeneratorDrawsForTheSameSeed) {
  struct Expected {
    std::uint64_t Seed;
    double Random[3];
    double Normal, Uniform, Triangular;
  };
  const Expected table[] = {
      {7,
       {0.32383276483316237, 0.15084917392450192, 0.6509344730398537},
       55.258765461980204,
       4.462755667650342,
       22.408296592504893},
      {0,
       {0.8444218515250481, 0.7579544029403025, 0.420571580830845},
       57.46124237182794,
       4.619736549801657,
       31.94640308374151},
      {1099511627781,
       {0.5043802970418443, 0.2686044399723282, 0.9257865475671585},
       60.87529162223819,
       6.146530209665023,
       34.76697186689124},
  };
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.Seed);
    StudyRandom random(expected.Seed);
    for (const double value : expected.Random) EXPECT_EQ(random.Random(), value);
    EXPECT_EQ(random.Normal(60.0, 3.0), expected.Normal);
    EXPECT_EQ(random.Uniform(3.0, 7.0), expected.Uniform);
    EXPECT_EQ(random.Triangular(20, 40, 25), expected.Triangular);
  }
  // A mode at the lower bound, as Python draws it.
  StudyRandom random(12345);
  EXPECT_EQ(random.Triangular(0, 1, 0), 0.23620675084506093);
  EXPECT_EQ(random.Triangular(0, 1, 0), 0.005097577376086737);
}

// Sample after sample, the spreads in order; a species and a section the case leaves out are
// added; the rest of the case is kept. Python's draws for seed 42: normalvariate(60, 3),
// uniform(0, 1), triangular(300, 330, 315), three times.
TEST(StudyTest, SamplesDrawTheSpreadsInOrderFromOneGenerator) {
  const CaseJson base = CaseJson::parse(R"({"feed": {"H2S": 60, "CO2": 5}, "target_ratio": 2})");
  const std::vector<Spread> spreads = SpreadsOf(CaseJson::parse(
      R"({"feed.H2S": {"normal": 3}, "feed.COS": {"uniform": [0, 1]},
          "train.boiler_C": {"triangular": [300, 315, 330]}})"));
  const std::vector<CaseJson> samples = DrawSamples(base, spreads, 3, 42);
  const double expected[3][3] = {{60.73597902512359, 0.27502931836911926, 310.02221692875236},
                                 {63.76435779317239, 0.8921795677048454, 306.25479613442656},
                                 {59.585822811771564, 0.21863797480360336, 315.08054557453636}};
  ASSERT_EQ(samples.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(samples[i]["feed"]["H2S"].get<double>(), expected[i][0]);
    EXPECT_EQ(samples[i]["feed"]["COS"].get<double>(), expected[i][1]);
    EXPECT_EQ(samples[i]["train"]["boiler_C"].get<double>(), expected[i][2]);
    EXPECT_EQ(samples[i]["feed"]["CO2"], 5);
    EXPECT_EQ(samples[i]["target_ratio"], 2);
  }
  // Normal around a species left out is around 0; no samples is no samples.
  const std::vector<Spread> absent = SpreadsOf(CaseJson::parse(R"({"feed.NH3": {"normal": 0}})"));
  EXPECT_EQ(DrawSamples(base, absent, 2, 1)[1]["feed"]["NH3"].get<double>(), 0.0);
  EXPECT_TRUE(DrawSamples(base, spreads, 0, 1).empty());
}

TEST(StudyTest, BadSpreadsAreRefusedNamingThePath) {
  const CaseJson base = CaseJson::parse(R"({"feed": {"H2S": 60}, "train": 3})");
  struct Bad {
    const char* Spreads;
    const char* Named;
  };
  const Bad table[] = {
      {R"({"feed.H2S": {"normal": -1}})", "must not be negative"},
      {R"({"feed.H2S": {"uniform": [7, 3]}})", "lower bound"},
      {R"({"feed.H2S": {"uniform": [3]}})", "takes 2 numbers"},
      {R"({"inlet_temperature_C": {"triangular": [20, 45, 40]}})", "rising order"},
      {R"({"feed.H2S": {"lognormal": 1}})", "unknown spread"},
      {R"({"feed.H2S": {"normal": 1, "uniform": [1, 2]}})", "must be one of"},
      {R"({"inlet_temperature_C": {"normal": 2}})", "needs the case to give its value"},
      {R"({"feed..H2S": {"normal": 1}})", "key path"},
      {R"({"train.boiler_C": {"uniform": [300, 320]}})", "is not an object"},
      {R"({"feed.H2S": {"normal": "3"}})", "takes numbers"},
  };
  for (const Bad& bad : table) {
    SCOPED_TRACE(bad.Spreads);
    try {
      DrawSamples(base, SpreadsOf(CaseJson::parse(bad.Spreads)), 2, 1);
      ADD_FAILURE() << "accepted";
    } catch (const BadInput& error) {
      EXPECT_NE(std::string(error.what()).find(bad.Named), std::string::npos) << error.what();
    }
  }
  // The window's spreads are checked the same way before they are drawn.
  Spread infinite{"feed.H2S", SpreadKind::Normal, std::numeric_limits<double>::infinity()};
  EXPECT_THROW(CheckSpread(infinite), BadInput);
  Spread inverted{"feed.H2S", SpreadKind::Triangular, 0, 5, 1, 4};
  EXPECT_THROW(CheckSpread(inverted), BadInput);
}

// Linear between ranks: with n values the level p falls at rank (n - 1) p / 100.
TEST(StudyTest, PercentilesAreLinearBetweenRanks) {
  const StudyPercentiles five = PercentilesOf({0.5, 0.1, 0.4, 0.2, 0.3, std::nan("")});
  EXPECT_EQ(five.Count, 5);
  EXPECT_EQ(five.P50, 0.3);
  EXPECT_DOUBLE_EQ(five.P5, 0.1 + 0.2 * 0.1);   // rank 0.2
  EXPECT_DOUBLE_EQ(five.P95, 0.4 + 0.8 * 0.1);  // rank 3.8
  const StudyPercentiles one = PercentilesOf({250.0});
  EXPECT_EQ(one.P5, 250.0);
  EXPECT_EQ(one.P95, 250.0);
  const StudyPercentiles none = PercentilesOf({});
  EXPECT_EQ(none.Count, 0);
  EXPECT_TRUE(std::isnan(none.P50));
  const std::vector<double> ascending{0.0, 10.0};
  EXPECT_EQ(Percentile(ascending, 0), 0.0);
  EXPECT_EQ(Percentile(ascending, 100), 10.0);
  EXPECT_DOUBLE_EQ(Percentile(ascending, 25), 2.5);
}

// A sample's train: the recovery is the sulfur condensed stage by stage over the feed's sulfur;
// a feed drawn negative is refused as the train command refuses it.
TEST(StudyTest, OneSamplesTrainAndItsFigures) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const CaseJson sample = CaseJson::parse(
      R"({"feed": {"H2S": 60, "CO2": 5, "H2O": 5, "N2": 1}, "train": {"air_for_ratio": 2}})");
  const PlantJson result = StudyTrain(bank, sample);
  ASSERT_EQ(result["status"], 1);
  double condensed = 0.0;
  for (const PlantJson& stage : result["stages"])
    condensed += stage["sulfur_condensed_mol"].get<double>();
  const double recovery = result["recovery"].get<double>();
  EXPECT_NEAR(recovery, condensed / result["feed_sulfur_mol"].get<double>(), 1e-12);
  EXPECT_GT(recovery, 0.9);
  EXPECT_LT(recovery, 1.0);
  const StudyFigures figures = FiguresOf(result);
  EXPECT_EQ(figures.Recovery, recovery);
  EXPECT_EQ(figures.StackSO2PpmvDry, result["stack"]["so2_ppmv_dry"].get<double>());
  ASSERT_TRUE(figures.FurnaceTemperatureK.has_value());
  EXPECT_GT(*figures.FurnaceTemperatureK, 1200.0);

  CaseJson negative = sample;
  negative["feed"]["H2S"] = -1.5;
  try {
    StudyTrain(bank, negative);
    ADD_FAILURE() << "a negative feed was run";
  } catch (const BadInput& error) {
    EXPECT_NE(std::string(error.what()).find("feed.H2S"), std::string::npos) << error.what();
  }
}

// A sample's closed unit: the overall recovery is what the stack does not take of the fresh
// feed's sulfur, above the train's own, with the case's "tgtu" settings; the unit's keys as the
// unit command gives them.
TEST(StudyTest, OneSamplesClosedUnit) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const CaseJson sample = CaseJson::parse(R"({"feed": {"H2S": 90, "CO2": 5, "H2O": 5},
      "train": {"air_for_ratio": 2}, "tgtu": {"h2s_slip_ppmv": 250}})");
  const StudyOutcome outcome = RunStudySample(bank, sample, StudyCommand::Unit);
  ASSERT_EQ(outcome.Exit, 0) << outcome.Error;
  const PlantJson& result = outcome.Result;
  ASSERT_EQ(result["status"], 1) << result["message"];
  const double recovery = result["recovery"].get<double>();
  EXPECT_NEAR(recovery, 1.0 - result["stack_sulfur_mol"].get<double>() / 90.0, 1e-12);
  EXPECT_GT(recovery, result["train_recovery"].get<double>());
  EXPECT_GT(recovery, 0.998);
  EXPECT_EQ(outcome.Figures.Recovery, recovery);
  EXPECT_EQ(outcome.Figures.StackSO2PpmvDry, result["stack"]["so2_ppmv_dry"].get<double>());
  EXPECT_NEAR(result["tgtu"]["absorber"]["h2s_ppmv"].get<double>(), 250.0, 1e-6);
  // The train alone sends more sulfur to the stack.
  const StudyOutcome train = RunStudySample(bank, sample);
  ASSERT_TRUE(train.Figures.Recovery.has_value());
  EXPECT_LT(*train.Figures.Recovery, recovery);
}

// A sample that cannot run keeps its place with batch's exit status and message.
TEST(StudyTest, OutcomesAndTheirCsv) {
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const CaseJson base = CaseJson::parse(
      R"({"feed": {"H2S": 60, "CO2": 5, "H2O": 5, "N2": 1}, "train": {"air_for_ratio": 2}})");
  const std::vector<Spread> spreads{{"feed.H2S", SpreadKind::Uniform, 0, -2, 0, -1},
                                    {"feed.CO2", SpreadKind::Normal, 0.5}};
  std::vector<CaseJson> samples = DrawSamples(base, spreads, 1, 3);
  samples.push_back(base);
  const std::vector<StudyOutcome> outcomes{RunStudySample(bank, samples[0]),
                                           RunStudySample(bank, samples[1])};
  EXPECT_EQ(outcomes[0].Exit, 2);
  EXPECT_FALSE(outcomes[0].Figures.Recovery.has_value());
  EXPECT_EQ(outcomes[1].Exit, 0);
  ASSERT_TRUE(outcomes[1].Figures.Recovery.has_value());

  const std::vector<int> rows{0, 1};
  const std::string csv = StudyCsv(spreads, samples, outcomes, rows);
  const std::string header =
      "sample,feed.H2S,feed.CO2,exit,status,recovery,furnace_temperature_K,stack_so2_ppmv_dry,"
      "stack_so2_kg_h,error\n";
  ASSERT_EQ(csv.substr(0, header.size()), header);
  const std::string first =
      csv.substr(header.size(), csv.find('\n', header.size()) + 1 - header.size());
  // The refused sample: its drawn values, exit 2, no figures, the message quoted when it must be.
  EXPECT_EQ(first.rfind("1,-", 0), 0u) << first;
  EXPECT_NE(first.find(",2,,,,,,"), std::string::npos) << first;
  EXPECT_NE(first.find("feed.H2S"), std::string::npos) << first;
  // The sound one reads back to the very numbers.
  const std::string second = csv.substr(header.size() + first.size());
  EXPECT_EQ(second.rfind("2,60,5,0,1,", 0), 0u) << second;
  const std::size_t recoveryAt = std::string("2,60,5,0,1,").size();
  EXPECT_EQ(std::stod(second.substr(recoveryAt)), *outcomes[1].Figures.Recovery);
}

TEST(StudyTest, HistogramBinsEveryValueOnce) {
  const std::vector<double> values{0.0, 0.1, 0.25, 0.5, 0.99, 1.0, std::nan("")};
  const StudyHistogram histogram = HistogramOf(values, 4);
  EXPECT_EQ(histogram.Low, 0.0);
  EXPECT_EQ(histogram.Width, 0.25);
  EXPECT_EQ(histogram.Counts, (std::vector<int>{2, 1, 1, 2}));  // the greatest in the last bin
  const std::vector<double> same{3.0, 3.0};
  EXPECT_EQ(HistogramOf(same, 4).Counts, std::vector<int>{2});
  EXPECT_TRUE(HistogramOf({}, 4).Counts.empty());
}

}  // namespace
}  // namespace tav
