/*
 * Builds the lines of the results report, in Spanish or English, from a solved problem.
 * WriteReportHead writes the heading block to a LineSink in one fixed order, and the caller then
 * adds one ConversionLine per temperature. Both languages take their fixed words from a
 * ReportTexts table chosen once per call, while the numbers go through the same formatting.
 * Temperatures stay in kelvin until they are written, and a figure flagged as missing is printed
 * as words after its label.
 */
#include "run/report_writer.hpp"

#include <string_view>

#include "model/catalogue.hpp"
#include "model/text_format.hpp"
#include "numerics/checked_real.hpp"

namespace tav {
namespace {

// Label of lines 4 to 9: 22 characters, the equals sign in the 21st.
std::string Labelled(std::string_view label, double value, std::string_view unit) {
  // The label carries its own trailing spaces and "= ", so the number follows it directly and the
  // unit is appended with its leading space, as in " C" or " atm".
  std::string line(label);
  line += FormatFixed(value, 8, 2);
  line += unit;
  return line;
}

std::string Amounts(int species, std::initializer_list<double> amounts) {
  // The species name goes through PadLeft, then one FormatFixed column per amount in the order
  // given. WriteReportHead passes the feed, minimum and final compositions, matching the three
  // columns of AmountsHeading.
  std::string line = PadLeft(SpeciesNames[species], 8);
  for (double amount : amounts) line += FormatFixed(amount, 11, 4);
  return line;
}

// The report's fixed texts. The labels keep the width of the Spanish ones (the equals sign in the
// 21st column) and the headings their columns, so that both reports line up alike.
struct ReportTexts {
  std::string_view Title1, Title2;
  std::string_view MinimumT, SpecifiedT, FeedDew, MinimumDew, FinalDew;
  std::string_view Restrictions, AmountsHeading, TableTitle1, TableTitle2;
};

// "minino" as the Spanish report has always read; kept on purpose.
constexpr ReportTexts kSpanishTexts{
    " Minimización modificada de la",
    "    energía libre de Gibbs.",
    " T en mínimo        = ",
    " T especificada     = ",
    " T rocio al inicio  = ",
    " T rocio en minino  = ",
    " T rocio al final   = ",
    " Restricciones :",
    " Especie    Inicio      Mínimo    A T y P",
    "   Variación de la conversión a azufre",
    "       elemental con la temperatura",
};

constexpr ReportTexts kEnglishTexts{
    " Modified minimization of the",
    "    Gibbs free energy.",
    " T at minimum       = ",
    " T specified        = ",
    " T dew at start     = ",
    " T dew at minimum   = ",
    " T dew at end       = ",
    " Restrictions :",
    " Species     Start     Minimum At T and P",
    "   Variation of the conversion to",
    "     elemental sulfur with temperature",
};

}  // namespace

// Found yields an empty view, so a caller has to print the number itself; the lambda in
// WriteReportHead never asks for words when the state is Found.
std::string_view FigureWords(FigureState state, Language language) {
  const bool english = language == Language::English;
  switch (state) {
    case FigureState::Found:
      return {};
    case FigureState::NotFound:
      return english ? "not found" : "no hallada";
    case FigureState::NoSulfurVapour:
      return english ? "no sulfur vapour" : "sin vapor de azufre";
    case FigureState::NoMinimum:
      return english ? "no minimum" : "sin mínimo";
  }
  return {};
}

double ToCelsius(double temperatureK) {
  return (XReal(temperatureK) - kZeroCelsiusK).ToDouble();
}

double ToKelvin(double temperatureC) {
  return (XReal(temperatureC) + kZeroCelsiusK).ToDouble();
}

// The comparison with EmptyValue is exact; any other value is shifted, so 25 becomes 298.15.
double KelvinKeepingEmpty(double celsius) {
  return celsius == EmptyValue ? EmptyValue : ToKelvin(celsius);
}

void WriteReportHead(LineSink& report, const ProblemState& problem, const ReportDewPoints& dew,
                     FigureState minimumTemperature, Language language) {
  // The table is picked once per call; the pressure label and the heading of the conversion
  // columns are literals shared by both languages.
  const ReportTexts& text = language == Language::English ? kEnglishTexts : kSpanishTexts;
  // A figure without a value in the report's language.
  const auto labelled = [language](std::string_view label, double value, FigureState state) {
    if (state == FigureState::Found) return Labelled(label, value, " C");
    return std::string(label) + std::string(FigureWords(state, language));
  };
  // Only the feed line turns NoSulfurVapour into Found and so prints its number; the minimum and
  // final lines print words for every state but Found.
  const FigureState feedDew =
      dew.FeedState == FigureState::NoSulfurVapour ? FigureState::Found : dew.FeedState;
  // The head is 21 fixed lines plus one per restriction slot and one per species; adding or
  // dropping a WriteLine moves the conversion table away from kReportHeadLines.
  report.WriteLine(text.Title1);
  report.WriteLine(text.Title2);
  report.WriteLine("");
  report.WriteLine(Labelled(" P                  = ", problem.SpecifiedPressure, " atm"));
  report.WriteLine(
      labelled(text.MinimumT, ToCelsius(problem.MinimumTemperature), minimumTemperature));
  report.WriteLine(Labelled(text.SpecifiedT, ToCelsius(problem.SpecifiedTemperature), " C"));
  report.WriteLine(labelled(text.FeedDew, ToCelsius(dew.FeedK), feedDew));
  report.WriteLine(labelled(text.MinimumDew, ToCelsius(dew.MinimumK), dew.MinimumState));
  report.WriteLine(labelled(text.FinalDew, ToCelsius(dew.FinalK), dew.FinalState));
  report.WriteLine("");
  report.WriteLine(text.Restrictions);
  report.WriteLine("");
  // Slots and species are counted from 1, so the arrays are read at indices 1 to the count;
  // RestrictedSpecies maps a slot to its index in SpeciesNames.
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    report.WriteLine(PadLeft(SpeciesNames[RestrictedSpecies[slot]], 8) +
                     FormatFixed(problem.Restrictions[slot], 11, 4));
  report.WriteLine("");
  report.WriteLine(text.AmountsHeading);
  for (int s = 1; s <= kSpeciesCount; ++s)
    report.WriteLine(
        Amounts(s, {problem.Feed[s], problem.MinimumComposition[s], problem.FinalComposition[s]}));
  report.WriteLine("");
  report.WriteLine("");
  report.WriteLine("");
  report.WriteLine(text.TableTitle1);
  report.WriteLine(text.TableTitle2);
  report.WriteLine("");
  report.WriteLine("        T(C)      P(atm)      Conv(%)");
}

std::string ConversionLine(double temperatureK, double pressureAtm, double conversion) {
  // The conversion arrives as a fraction and the temperature in kelvin: 0.375 is written as 37.5
  // per cent and 573.15 K as 300 °C.
  const double percent = (XReal(100) * conversion).ToDouble();
  return FormatFixed(ToCelsius(temperatureK), 12, 3) + FormatFixed(pressureAtm, 12, 3) +
         FormatFixed(percent, 12, 3);
}

}  // namespace tav
