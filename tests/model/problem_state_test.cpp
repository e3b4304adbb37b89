/*
 * Checks the species catalogue and the problem state built on it: the fixed 1-based order of
 * species names, the named indices and restriction slots that point into that order, and the
 * values SetDefaults writes. The fault tests start each case from the defaults, change one or more
 * values, and expect FindProblemFault to report the first bad one. Pressure is reported before the
 * feed, and the feed before the restrictions. Each report carries a Spanish description, checked
 * by a fragment, and a non-empty English one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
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
  // SpeciesNames is read from index 1, so names[i - 1] shifts to the 0-based local list;
  // reordering the catalogue breaks every index-based test below.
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
  // Only the first 14 species have named indices, so the hydrocarbons start right after them at
  // index 15, where CH4 sits.
  EXPECT_EQ(kEquilibriumSpeciesCount, 14);
  EXPECT_EQ(SpeciesNames[kFirstHydrocarbon], "CH4");
}

TEST(Species, NamesAreAtMostSixCharacters) {
  std::string longest;
  // Six-character names are collected in catalogue order, each followed by a space, which is why
  // the expected string ends in a space.
  for (auto name : SpeciesNames) {
    EXPECT_LE(name.size(), 6u) << name;
    if (name.size() == 6) longest += std::string(name) + " ";
  }
  EXPECT_EQ(longest, "iC4H10 nC4H10 iC5H12 nC5H12 ");
}

TEST(Species, RestrictionSlotsAndEmptyValue) {
  const char* const slots[] = {"COS", "CS2", "H2", "CO", "H2S"};
  // Restriction slots are 1-based and map to species indices; slot 5 is H2S, which the "empty
  // restriction" case below relies on.
  for (int i = 1; i <= kRestrictionCount; ++i)
    EXPECT_EQ(SpeciesNames[RestrictedSpecies[i]], slots[i - 1]) << i;
  // EmptyValue is an ordinary finite double, so EmptyValue + 1.0 further down counts as a real
  // amount.
  EXPECT_EQ(EmptyValue, 670106160.0);
}

TEST(ProblemState, Defaults) {
  // Only 14 of the 24 entries are listed; aggregate initialisation sets the rest to zero, so every
  // hydrocarbon defaults to 0 moles.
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
  // Without SetDefaults, the result fields are zero.
  EXPECT_EQ(fresh.MinimumTemperature, 0.0);
  for (int i = 1; i <= kSpeciesCount; ++i) {
    EXPECT_EQ(fresh.MinimumComposition[i], 0.0);
    EXPECT_EQ(fresh.FinalComposition[i], 0.0);
  }
}

// Each value no calculation may start from is found, in a fixed order, and named in words that
// say which field or species it is.
TEST(ProblemState, FaultsAreFoundAndNamed) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Fault {
    const char* Name;
    std::function<void(ProblemState&)> Change;
    ProblemFault::Value Where;
    int Index;
    ProblemFault::Reason Why;
    const char* Spanish;
  };
  using V = ProblemFault::Value;
  using R = ProblemFault::Reason;
  // Pressure and temperature cases use Index 0 because no species applies. The temperature message
  // shows -5 K as -278.15 C, that is -5 - 273.15, and Feed[20] is C4H8 in the catalogue order.
  const Fault faults[] = {
      {"empty pressure", [](ProblemState& p) { p.SpecifiedPressure = EmptyValue; }, V::Pressure, 0,
       R::Empty, "El campo P (presión, atm) está vacío"},
      {"zero pressure", [](ProblemState& p) { p.SpecifiedPressure = 0.0; }, V::Pressure, 0,
       R::NotAboveZero, "El campo P (presión, atm) debe ser mayor que 0, no 0.0000."},
      {"NaN pressure",
       [](ProblemState& p) { p.SpecifiedPressure = std::numeric_limits<double>::quiet_NaN(); },
       V::Pressure, 0, R::NotFinite, "no es un número finito"},
      {"empty temperature", [](ProblemState& p) { p.SpecifiedTemperature = EmptyValue; },
       V::Temperature, 0, R::Empty, "El campo T (temperatura, C) está vacío"},
      {"temperature below 0 K", [](ProblemState& p) { p.SpecifiedTemperature = -5.0; },
       V::Temperature, 0, R::NotAboveZero,
       "por encima del cero absoluto (-273.15 C), no -278.1500"},
      {"empty feed", [](ProblemState& p) { p.Feed[sp::H2S] = EmptyValue; }, V::Feed, sp::H2S,
       R::Empty, "Los moles de H2S están vacíos en el editor de la composición"},
      {"negative feed", [](ProblemState& p) { p.Feed[sp::O2] = -5.0; }, V::Feed, sp::O2,
       R::Negative, "Los moles de O2 no pueden ser negativos (-5.0000)."},
      {"infinite feed", [&](ProblemState& p) { p.Feed[20] = inf; }, V::Feed, 20, R::NotFinite,
       "Los moles de C4H8 no son un número finito (+Inf)."},
      {"empty restriction", [](ProblemState& p) { p.Restrictions[5] = EmptyValue; }, V::Restriction,
       5, R::Empty, "La restricción de H2S está vacía"},
      // The pressure is named before the feed, the feed before the restrictions.
      {"several at once",
       [](ProblemState& p) {
         p.Restrictions[1] = EmptyValue;
         p.Feed[sp::N2] = -1.0;
         // All three faults are present, yet only the pressure is reported.
         p.SpecifiedPressure = EmptyValue;
       },
       V::Pressure, 0, R::Empty, "P (presión"},
      {"feed before restrictions",
       [](ProblemState& p) {
         p.Restrictions[1] = EmptyValue;
         // With the pressure valid, the feed fault in N2 wins over the empty restriction in slot
         // 1.
         p.Feed[sp::N2] = -1.0;
       },
       V::Feed, sp::N2, R::Negative, "N2"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.Name);
    ProblemState problem;
    // Starting from the defaults makes the change below the only fault.
    problem.SetDefaults();
    f.Change(problem);
    const std::optional<ProblemFault> found = FindProblemFault(problem);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Where, f.Where);
    EXPECT_EQ(found->Index, f.Index);
    EXPECT_EQ(found->Why, f.Why);
    // Only a fragment is searched for, so the wording around it may change without breaking this
    // test.
    EXPECT_NE(DescribeProblemFault(*found).find(f.Spanish), std::string::npos)
        << DescribeProblemFault(*found);
    EXPECT_FALSE(DescribeProblemFaultEnglish(*found).empty());
  }
  // What a problem may hold: zeros in the feed, a negative (held) restriction, tiny and huge
  // amounts that are numbers.
  ProblemState fine;
  fine.SetDefaults();
  fine.Feed[sp::CO] = 0.0;
  // A negative restriction is allowed, unlike a negative feed amount.
  fine.Restrictions[3] = -1.0;
  // Feed amounts are only checked for being empty, negative or non-finite, so a tiny positive
  // value passes.
  fine.Feed[sp::H2] = 1e-300;
  fine.Feed[sp::N2] = EmptyValue + 1.0;
  EXPECT_FALSE(FindProblemFault(fine).has_value());
  EXPECT_FALSE(FindFeedFault(fine.Feed, fine.Restrictions).has_value());
  // Pressure only has to be above zero, however small.
  EXPECT_FALSE(FindPressureFault(1e-6).has_value());
  EXPECT_TRUE(FindPressureFault(-1.0).has_value());
}

}  // namespace
}  // namespace tav
