// The core's messages in English: each message's fixed words from the table, its figures, names
// and inner messages carried over, and no Spanish left in what real trains, furnaces and refused
// settings say.

#include "run/voice.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "claus/plant_fixture.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/errors.hpp"
#include "model/trace_log.hpp"

namespace tav::testing {
namespace {

// Spanish letters and punctuation, or the commonest Spanish words.
bool LooksSpanish(const std::string& text) {
  // Static, so the pattern is built once for every call. The first two alternatives match listed
  // two-byte sequences anywhere in the text. The word list needs word boundaries on both sides, so
  // "de" inside "decode" does not count, and "una?" matches both "un" and "una".
  static const std::regex spanish(
      "[\xC3][\xA1\xA9\xAD\xB3\xBA\xB1\x81\x89\x8D\x93\x9A\x91]|\xC2[\xBF\xA1]|"
      "\\b(de|del|la|las|el|los|en|por|con|sin|para|una?|y|se|es|está|debe|entre|gas de)\\b");
  // regex_search looks for a match anywhere in the text, not across all of it, so an empty message
  // never looks Spanish.
  return std::regex_search(text, spanish);
}

// Each row is checked both ways. English must give the table's fixed words with the figures in
// their original order. Spanish must give the input back untouched. The last two rows show that
// unknown text, including the empty string, passes through in both languages.
TEST(Voice, MessagesTakeTheirEnglishWordsAndKeepTheirFigures) {
  const struct {
    const char* spanish;
    const char* english;
  } rows[] = {
      // Fixed words alone.
      {"La alimentación no contiene azufre.", "The feed holds no sulfur."},
      {"Se ha encontrado una matriz singular.", "A singular matrix was found."},
      // Figures carried over in order.
      {"No se resolvió el equilibrio del horno a 1450.00 K.",
       "The furnace's equilibrium at 1450.00 K was not solved."},
      {"La salida del convertidor 3 (420.15 K) está a menos de 40.0 K de su punto de rocío del "
       "azufre (440.02 K).",
       "The outlet of converter 3 (420.15 K) is less than 40.0 K from its sulfur dew point "
       "(440.02 K)."},
      {"Sin oxidante añadido la relación H2S/SO2 ya es 2.0390, menor que 3.0000.",
       "Without oxidant added the H2S/SO2 ratio is already 2.0390, below 3.0000."},
      // A word within a message, and a unit's name before a message of its own.
      {"El recalentador enfría el gas, de 500.00 K a 450.00 K.",
       "The reheater cools the gas, from 500.00 K to 450.00 K."},
      {"La relación H2S/SO2 del gas de cola (sin SO2) está lejos de su objetivo (2.000): ajuste el "
       "aire con el analizador del gas de cola.",
       "The tail gas's H2S/SO2 ratio (no SO2) is far from its target (2.000): trim the air with "
       "the tail-gas analyser."},
      {"Convertidor 2: No se resolvió el equilibrio del convertidor a 600.00 K.",
       "Converter 2: The converter's equilibrium at 600.00 K was not solved."},
      // A text the table does not know, English already or not, is given back as it is.
      {"problem.json: no \"feed\": the problem must give its feed",
       "problem.json: no \"feed\": the problem must give its feed"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Say(row.spanish, Language::English), row.english);
    EXPECT_EQ(Say(row.spanish, Language::Spanish), row.spanish);
  }
}

// What the core says about real trains and furnaces: warnings of every kind, notes of units run
// against their purpose, stopped trains, and the solver's error entries.
TEST(Voice, WhatTrainsAndFurnacesSayIsAllEnglish) {
  // Every case starts from default TrainConditions with FurnaceAir::ForRatio and then applies its
  // row's change. The generic lambda accepts any callable, and each row's settings are built once,
  // when the array is initialised.
  const auto with = [](auto change) {
    TrainConditions s;
    s.Air = FurnaceAir::ForRatio;
    change(s);
    return s;
  };
  const struct {
    const char* name;
    Composition feed;
    TrainConditions settings;
  } rows[] = {
      {"lean", LeanGas(), with([](TrainConditions&) {})},
      {"ammonia, strict slip", AmmoniaGas(),
       with([](TrainConditions& s) { s.Limits.AmmoniaSlipPpmv = 0.0; })},
      {"ammonia, split flow", AmmoniaGas(),
       with([](TrainConditions& s) { s.FurnaceFraction = 0.6; })},
      {"reheater cools, boiler heats", RichGas(), with([](TrainConditions& s) {
         s.ReheatK[1] = 160.0 + kCelsiusToKelvin;
         s.BoilerOutletK = 1800.0;
       })},
      {"converter too cold", RichGas(), with([](TrainConditions& s) {
         s.ConverterCount = 3;
         s.ReheatK[3] = 150.0 + kCelsiusToKelvin;
         s.CondenserK[3] = 150.0 + kCelsiusToKelvin;
       })},
      {"wide dew-point margin", RichGas(),
       with([](TrainConditions& s) { s.Limits.DewPointMarginK = 40.0; })},
      {"as fed, far off the ratio", RichGas(), with([](TrainConditions& s) {
         s.Air = FurnaceAir::GivenOxidant;
         s.OxidantO2Mol = 30.0;
       })},
      {"converter beyond the range", RichGas(),
       with([](TrainConditions& s) { s.ApproachK[1] = 500.0, s.ReheatK[1] = 2400.0; })},
      {"no sulfur", Feed({{sp::CO2, 90.0}, {sp::H2O, 10.0}}), with([](TrainConditions& s) {
         s.Air = FurnaceAir::GivenOxidant;
         s.OxidantO2Mol = 1.0;
       })},
  };
  // One rig serves every row, and its solver is passed to each ClausTrain call.
  PlantRig rig;
  int said = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TrainResult result = ClausTrain(rig.solver, row.feed, row.settings);
    // The untranslated result is copied before SayIn rewrites it in place, so the Spanish check
    // below can compare against what the core wrote.
    const TrainResult spanish = result;
    SayIn(result, Language::English);
    // This gathers every text the result carries: the top message, the stack's message, each
    // stage's warnings and each train warning. Empty strings are kept but never match
    // LooksSpanish.
    std::vector<std::string> messages{result.Message, result.Stack.Message};
    for (const TrainStage& stage : result.Stages)
      messages.insert(messages.end(), stage.Warnings.begin(), stage.Warnings.end());
    for (const TrainWarning& warning : result.Warnings) messages.push_back(warning.Message);
    for (const std::string& message : messages) {
      EXPECT_FALSE(LooksSpanish(message)) << message;
      // Only non-empty messages are counted, summed over all rows.
      said += !message.empty();
    }
    // Spanish stays as the core wrote it.
    TrainResult again = spanish;
    // Asking for Spanish must leave the message and the number of warnings as they were.
    SayIn(again, Language::Spanish);
    EXPECT_EQ(again.Message, spanish.Message);
    EXPECT_EQ(again.Warnings.size(), spanish.Warnings.size());
  }
  // With ten or more non-empty messages required, the test cannot pass just because every train
  // stayed silent.
  EXPECT_GE(said, 10);
  // Each integer from 0 through MinimumNotFound is cast to ErrorEntry, and that entry's message is
  // translated.
  for (int entry = 0; entry <= static_cast<int>(ErrorEntry::MinimumNotFound); ++entry) {
    const std::string message(ErrorMessage(static_cast<ErrorEntry>(entry)));
    EXPECT_FALSE(LooksSpanish(Say(message, Language::English))) << message;
  }
}

// The settings the core refuses are refused in English too.
TEST(Voice, RefusedSettingsAreSaidInEnglish) {
  // Each lambda changes one setting of default conditions, or two in the furnace-temperature case
  // paired with ForRatio air. Every change must make CheckTrainConditions throw BadInput.
  const std::vector<std::function<void(TrainConditions&)>> trains{
      [](TrainConditions& s) { s.ConverterCount = 4; },
      [](TrainConditions& s) { s.BoilerOutletK = 100.0; },
      [](TrainConditions& s) { s.CondenserK[2] = 3000.0; },
      [](TrainConditions& s) { s.ReheatK[1] = 100.0; },
      [](TrainConditions& s) { s.HydrolysisFraction = 1.0; },
      [](TrainConditions& s) { s.FurnaceTemperatureK = 100.0; },
      [](TrainConditions& s) { s.Steam.BoilerMPa = 0.0; },
      [](TrainConditions& s) { s.Steam.FeedwaterK = 200.0; },
      [](TrainConditions& s) { s.Stack.FlueGasK = 100.0; },
      [](TrainConditions& s) { s.Stack.O2PercentWet = 25.0; },
      [](TrainConditions& s) {
        s.FurnaceTemperatureK = 1400.0;
        s.Air = FurnaceAir::ForRatio;
      },
      [](TrainConditions& s) { s.ApproachK[1] = -1.0; },
      [](TrainConditions& s) { s.FurnaceFraction = 0.2; },
      [](TrainConditions& s) { s.Limits.StableFlameK = 100.0; },
      [](TrainConditions& s) { s.Limits.AmmoniaSlipPpmv = -1.0; },
      [](TrainConditions& s) { s.Limits.DewPointMarginK = 600.0; },
      [](TrainConditions& s) { s.Limits.TailRatioTolerance = 0.0; },
  };
  std::vector<std::string> refusals;
  for (const auto& change : trains) {
    TrainConditions conditions;
    change(conditions);
    try {
      CheckTrainConditions(conditions);
      // This is reached only when nothing was thrown. The case number is taken from the refusals
      // gathered so far, plus one.
      ADD_FAILURE() << "a setting was not refused (case " << refusals.size() + 1 << ")";
    } catch (const BadInput& refused) {
      // The refusal text is kept so both lists can be checked together after the two loops.
      refusals.emplace_back(refused.what());
    }
  }
  // These are the same refusal checks for the tail-gas unit, each run through
  // CheckTailGasConditions.
  const std::vector<std::function<void(TailGasConditions&)>> tailGas{
      [](TailGasConditions& c) { c.HydrogenationInletK = 100.0; },
      [](TailGasConditions& c) { c.LeastHydrogenDryFraction = 0.6; },
      [](TailGasConditions& c) { c.QuenchOutletK = 400.0; },
      [](TailGasConditions& c) { c.H2SSlipPpmv = -1.0; },
      [](TailGasConditions& c) { c.CO2AbsorbedFraction = 2.0; },
      [](TailGasConditions& c) { c.RefluxDrumK = 500.0; },
      [](TailGasConditions& c) { c.RefluxDrumPressureAtm = 60.0; },
      [](TailGasConditions& c) { c.LoopTolerance = 0.0; },
  };
  for (const auto& change : tailGas) {
    TailGasConditions conditions;
    change(conditions);
    try {
      CheckTailGasConditions(conditions);
      ADD_FAILURE() << "a tail-gas setting was not refused";
    } catch (const BadInput& refused) {
      refusals.emplace_back(refused.what());
    }
  }
  // A refusal must first look Spanish, which shows the check produced the core's own words. After
  // Say into English, none of those words may remain; the failure output shows both texts.
  for (const std::string& refusal : refusals) {
    EXPECT_TRUE(LooksSpanish(refusal)) << refusal;
    const std::string english = Say(refusal, Language::English);
    EXPECT_FALSE(LooksSpanish(english)) << refusal << "\n  " << english;
  }
}

}  // namespace
}  // namespace tav::testing
