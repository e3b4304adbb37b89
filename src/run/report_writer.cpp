#include "run/report_writer.hpp"

#include <string_view>

#include "model/catalogue.hpp"
#include "model/text_format.hpp"
#include "numerics/checked_real.hpp"

namespace tav {
namespace {

// Label of lines 4 to 9: 22 characters, the equals sign in the 21st.
std::string Labelled(std::string_view label, double value, std::string_view unit) {
  std::string line(label);
  line += FormatFixed(value, 8, 2);
  line += unit;
  return line;
}

std::string Amounts(int species, std::initializer_list<double> amounts) {
  std::string line = PadLeft(SpeciesNames[species], 8);
  for (double amount : amounts) line += FormatFixed(amount, 11, 4);
  return line;
}

// The same line for a figure without a value: its words in place of the number and unit.
std::string Labelled(std::string_view label, double value, std::string_view unit,
                     FigureState state) {
  if (state == FigureState::Found) return Labelled(label, value, unit);
  return std::string(label) + std::string(FigureWords(state));
}

}  // namespace

std::string_view FigureWords(FigureState state) {
  switch (state) {
    case FigureState::Found:
      return {};
    case FigureState::NotFound:
      return "no hallada";
    case FigureState::NoSulfurVapour:
      return "sin vapor de azufre";
    case FigureState::NoMinimum:
      return "sin mínimo";
  }
  return {};
}

double ToCelsius(double temperatureK) {
  return (XReal(temperatureK) - kZeroCelsiusK).ToDouble();
}

double ToKelvin(double temperatureC) {
  return (XReal(temperatureC) + kZeroCelsiusK).ToDouble();
}

double KelvinKeepingEmpty(double celsius) {
  return celsius == EmptyValue ? EmptyValue : ToKelvin(celsius);
}

void WriteReportHead(LineSink& report, const ProblemState& problem, const ReportDewPoints& dew,
                     FigureState minimumTemperature) {
  const FigureState feedDew =
      dew.FeedState == FigureState::NoSulfurVapour ? FigureState::Found : dew.FeedState;
  report.WriteLine(" Minimización modificada de la");
  report.WriteLine("    energía libre de Gibbs.");
  report.WriteLine("");
  report.WriteLine(Labelled(" P                  = ", problem.SpecifiedPressure, " atm"));
  report.WriteLine(Labelled(" T en mínimo        = ", ToCelsius(problem.MinimumTemperature), " C",
                            minimumTemperature));
  report.WriteLine(
      Labelled(" T especificada     = ", ToCelsius(problem.SpecifiedTemperature), " C"));
  report.WriteLine(Labelled(" T rocio al inicio  = ", ToCelsius(dew.FeedK), " C", feedDew));
  // "minino" as the report has always read; kept on purpose.
  report.WriteLine(
      Labelled(" T rocio en minino  = ", ToCelsius(dew.MinimumK), " C", dew.MinimumState));
  report.WriteLine(Labelled(" T rocio al final   = ", ToCelsius(dew.FinalK), " C", dew.FinalState));
  report.WriteLine("");
  report.WriteLine(" Restricciones :");
  report.WriteLine("");
  for (int slot = 1; slot <= kRestrictionCount; ++slot)
    report.WriteLine(PadLeft(SpeciesNames[RestrictedSpecies[slot]], 8) +
                     FormatFixed(problem.Restrictions[slot], 11, 4));
  report.WriteLine("");
  report.WriteLine(" Especie    Inicio      Mínimo    A T y P");
  for (int s = 1; s <= kSpeciesCount; ++s)
    report.WriteLine(
        Amounts(s, {problem.Feed[s], problem.MinimumComposition[s], problem.FinalComposition[s]}));
  report.WriteLine("");
  report.WriteLine("");
  report.WriteLine("");
  report.WriteLine("   Variación de la conversión a azufre");
  report.WriteLine("       elemental con la temperatura");
  report.WriteLine("");
  report.WriteLine("        T(C)      P(atm)      Conv(%)");
}

std::string ConversionLine(double temperatureK, double pressureAtm, double conversion) {
  const double percent = (XReal(100) * conversion).ToDouble();
  return FormatFixed(ToCelsius(temperatureK), 12, 3) + FormatFixed(pressureAtm, 12, 3) +
         FormatFixed(percent, 12, 3);
}

}  // namespace tav
