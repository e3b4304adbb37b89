#include <gtest/gtest.h>

#include <string>

#include "model/catalogue.hpp"
#include "model/problem_state.hpp"

namespace tav {
namespace {

TEST(Species, CatalogueInOrder) {
  const char* const names[] = {"H2S",  "SO2",  "H2O",    "CO",     "CO2",    "COS",
                               "CS2",  "S2",   "S6",     "S8",     "NH3",    "H2",
                               "N2",   "O2",   "CH4",    "C2H4",   "C2H6",   "C3H6",
                               "C3H8", "C4H8", "iC4H10", "nC4H10", "iC5H12", "nC5H12"};
  for (int i = 1; i <= kSpeciesCount; ++i) EXPECT_EQ(SpeciesNames[i], names[i - 1]) << i;
  // The named indices the algorithms use agree with the catalogue.
  const struct {
    int index;
    const char* name;
  } named[] = {{sp::H2S, "H2S"}, {sp::SO2, "SO2"}, {sp::H2O, "H2O"}, {sp::CO, "CO"},
               {sp::CO2, "CO2"}, {sp::COS, "COS"}, {sp::CS2, "CS2"}, {sp::S2, "S2"},
               {sp::S6, "S6"},   {sp::S8, "S8"},   {sp::NH3, "NH3"}, {sp::H2, "H2"},
               {sp::N2, "N2"},   {sp::O2, "O2"}};
  for (const auto& n : named) EXPECT_EQ(SpeciesNames[n.index], n.name);
  EXPECT_EQ(kEquilibriumSpeciesCount, 14);
  EXPECT_EQ(SpeciesNames[kFirstHydrocarbon], "CH4");
}

TEST(Species, NamesAreAtMostSixCharacters) {
  std::string longest;
  for (auto name : SpeciesNames) {
    EXPECT_LE(name.size(), 6u) << name;
    if (name.size() == 6) longest += std::string(name) + " ";
  }
  EXPECT_EQ(longest, "iC4H10 nC4H10 iC5H12 nC5H12 ");
}

TEST(Species, RestrictionSlotsAndEmptyValue) {
  const char* const slots[] = {"COS", "CS2", "H2", "CO", "H2S"};
  for (int i = 1; i <= kRestrictionCount; ++i)
    EXPECT_EQ(SpeciesNames[RestrictedSpecies[i]], slots[i - 1]) << i;
  EXPECT_EQ(EmptyValue, 670106160.0);
}

TEST(ProblemState, Defaults) {
  const double feed[kSpeciesCount] = {212.3535, 58.2965, 249.061, 0.0005, 6.946, 0,       0,
                                      0,        0,       0,       0.418,  0.88,  719.941, 47.6518};
  ProblemState problem;
  // Whatever an earlier run or the editor left, the defaults replace it.
  problem.Feed.Fill(3.0);
  problem.Restrictions.Fill(-1.0);
  problem.SpecifiedPressure = 7.0;
  problem.SpecifiedTemperature = 1500.0;
  problem.SetDefaults();
  for (int i = 1; i <= kSpeciesCount; ++i)
    EXPECT_EQ(problem.Feed[i], feed[i - 1]) << SpeciesNames[i];
  for (int i = 1; i <= kRestrictionCount; ++i) EXPECT_EQ(problem.Restrictions[i], 0.0) << i;
  EXPECT_EQ(problem.SpecifiedPressure, 1.0);
  EXPECT_EQ(problem.SpecifiedTemperature, 1273.15);  // K: the field's 1000 °C
  EXPECT_EQ(DefaultFeed(), problem.Feed);
  // Results start empty: no minimum found yet.
  const ProblemState fresh;
  EXPECT_EQ(fresh.MinimumTemperature, 0.0);
  for (int i = 1; i <= kSpeciesCount; ++i) {
    EXPECT_EQ(fresh.MinimumComposition[i], 0.0);
    EXPECT_EQ(fresh.FinalComposition[i], 0.0);
  }
}

}  // namespace
}  // namespace tav
