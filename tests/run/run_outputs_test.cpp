// What a run hands over besides its report pane: the report bytes for saving, the headline
// figures and the results as CSV.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "equilibrium/UEquil.hpp"
#include "run/headline.hpp"
#include "run/results_csv.hpp"
#include "run/run_fixture.hpp"
#include "run/sweep.hpp"

namespace tav::testing {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

double Number(const std::string& field) {
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);  // the C locale: a decimal point
  EXPECT_EQ(*end, '\0') << field;
  return value;
}

TEST_F(RunTest, ResultsHoldTheReportBytes) {
  const RunResults results = Run();
  EXPECT_EQ(results.ReportBytes, frontEnd_.report);
  EXPECT_EQ(ReportLines(results.ReportBytes).size(), 83u);
}

TEST_F(RunTest, HeadlineFiguresOfTheDefaultProblem) {
  const RunResults results = Run();
  const HeadlineFigures figures =
      ComputeHeadlineFigures(results, problem_.MinimumComposition, problem_.FinalComposition);
  const Composition& gas = problem_.FinalComposition;

  const double elemental = 2 * gas[sp::S2] + 6 * gas[sp::S6] + 8 * gas[sp::S8];
  ASSERT_TRUE(figures.ConversionSpecified);
  EXPECT_NEAR(*figures.ConversionSpecified,
              elemental / (elemental + gas[sp::H2S] + gas[sp::SO2] + gas[sp::COS] + gas[sp::CS2]),
              1e-14);
  ASSERT_TRUE(figures.H2SToSO2Ratio);
  EXPECT_DOUBLE_EQ(*figures.H2SToSO2Ratio, gas[sp::H2S] / gas[sp::SO2]);

  // The minimum of the curve: no lower than an unrestricted solve near it finds, and below every
  // point of the table (the default problem holds no restriction).
  ASSERT_TRUE(figures.ConversionMinimum);
  ASSERT_TRUE(results.MinimumTemperatureK);
  DataBank bank;
  LoadDataBank(bank, TAV_BANK_FILE);
  const double minimumK = *results.MinimumTemperatureK;
  const std::vector<SweepPoint> around = SweepEquilibrium(
      bank, problem_.Feed, {}, {{minimumK - 20, minimumK, minimumK + 20}}, {{1.0}});
  EXPECT_NEAR(*figures.ConversionMinimum, around[1].Conversion, 1e-6);
  EXPECT_LT(*figures.ConversionMinimum, around[0].Conversion);
  EXPECT_LT(*figures.ConversionMinimum, around[2].Conversion);
  for (const ConversionRow& row : results.ConversionTable)
    EXPECT_LE(100.0 * *figures.ConversionMinimum, row.ConversionPercent + 1e-9);

  // Percentages: each basis sums to 100, the dry one leaves water out, and both keep the ratios
  // of the amounts.
  ASSERT_TRUE(figures.WetPercent && figures.DryPercent);
  double wet = 0.0;
  double dry = 0.0;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    wet += (*figures.WetPercent)[s];
    dry += (*figures.DryPercent)[s];
  }
  EXPECT_NEAR(wet, 100.0, 1e-12);
  EXPECT_NEAR(dry, 100.0, 1e-12);
  EXPECT_EQ((*figures.DryPercent)[sp::H2O], 0.0);
  double total = 0.0;
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) total += gas[s];
  EXPECT_NEAR((*figures.WetPercent)[sp::N2], 100.0 * gas[sp::N2] / total, 1e-12);
  EXPECT_NEAR((*figures.DryPercent)[sp::N2], 100.0 * gas[sp::N2] / (total - gas[sp::H2O]), 1e-12);
}

TEST(HeadlineTest, FailedSolvesLeaveTheirFiguresEmpty) {
  RunResults results;
  results.FinalStatus = SolveStatus::Failed;  // and no minimum
  Composition gas = DefaultFeed();
  HeadlineFigures figures = ComputeHeadlineFigures(results, gas, gas);
  EXPECT_FALSE(figures.ConversionSpecified || figures.ConversionMinimum || figures.H2SToSO2Ratio ||
               figures.WetPercent || figures.DryPercent);
  // Solved, but without SO2 and without any sulfur: no ratio, no conversion; still percentages.
  results.FinalStatus = SolveStatus::Solved;
  results.MinimumTemperatureK = 900.0;
  Composition sulfurFree{};
  sulfurFree[sp::N2] = 3.0;
  sulfurFree[sp::H2O] = 1.0;
  figures = ComputeHeadlineFigures(results, sulfurFree, sulfurFree);
  EXPECT_FALSE(figures.ConversionSpecified || figures.ConversionMinimum || figures.H2SToSO2Ratio);
  ASSERT_TRUE(figures.WetPercent && figures.DryPercent);
  EXPECT_EQ((*figures.WetPercent)[sp::N2], 75.0);
  EXPECT_EQ((*figures.DryPercent)[sp::N2], 100.0);
}

TEST_F(RunTest, ResultsCsvReadsBackAsTheRunsFigures) {
  const RunResults results = Run();
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "es_ES.utf8");  // a decimal comma must not reach the file
  const std::string csv =
      ResultsCsv(problem_.Feed, problem_.MinimumComposition, problem_.FinalComposition, results);
  std::setlocale(LC_ALL, saved.c_str());

  const std::vector<std::string> lines = Split(csv, '\n');
  ASSERT_EQ(lines.size(), 1u + 24u + 1u + 1u + 33u + 1u);  // the last empty: the final line end
  EXPECT_EQ(lines[0], "species,feed_mol,minimum_mol,specified_mol");
  for (int s = 1; s <= kSpeciesCount; ++s) {
    const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(s)], ',');
    ASSERT_EQ(fields.size(), 4u) << lines[static_cast<std::size_t>(s)];
    EXPECT_EQ(fields[0], SpeciesNames[s]);
    EXPECT_EQ(Number(fields[1]), problem_.Feed[s]);
    EXPECT_EQ(Number(fields[2]), problem_.MinimumComposition[s]);
    EXPECT_EQ(Number(fields[3]), problem_.FinalComposition[s]);
  }
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26], "temperature_C,pressure_atm,conversion_percent,status");
  for (std::size_t row = 0; row < 33; ++row) {
    const std::vector<std::string> fields = Split(lines[27 + row], ',');
    ASSERT_EQ(fields.size(), 4u);
    const ConversionRow& table = results.ConversionTable[row];
    EXPECT_EQ(Number(fields[0]), table.TemperatureC);
    EXPECT_EQ(Number(fields[1]), table.PressureAtm);
    EXPECT_EQ(Number(fields[2]), table.ConversionPercent);
    EXPECT_EQ(fields[3], std::to_string(StatusCode(table.Status)));
  }
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(CsvNumber(std::nan("")), "");
}

}  // namespace
}  // namespace tav::testing
