#pragma once
// The layout of the results report "salida.txt": 50 lines of problem, results and headings, then
// one line per temperature of the conversion table. The report is Spanish; its English translation
// has the same lines, columns and figures, only its fixed words differ.

#include <string>
#include <string_view>

#include "model/language.hpp"
#include "model/problem_state.hpp"
#include "model/trace_log.hpp"

namespace tav {

inline constexpr int kReportHeadLines = 50;
inline constexpr int kReportLines = 83;

// Whether a temperature of the report has a value, and why not. Where it has none the line says
// so in words after its label ("T en mínimo        = no hallada"), never as a number a reader
// could take for a measurement.
enum class FigureState {
  Found,
  NotFound,        // "no hallada": the search did not converge
  NoSulfurVapour,  // "sin vapor de azufre": a dew point of a gas without S2, S6 or S8
  NoMinimum,       // "sin mínimo": the minimum search left its range (a curve without minimum)
};

// The words a line shows for a figure without a value (empty for Found).
std::string_view FigureWords(FigureState state, Language language = Language::Spanish);

// Dew points in K as the report shows them (0 K for a search that failed), and their states.
struct ReportDewPoints {
  double FeedK = 0.0;
  double MinimumK = 0.0;
  double FinalK = 0.0;
  // The feed's line keeps its 0.00 C for a feed without sulfur vapour, as the report of the
  // default problem has always shown it; a failed search there is shown in words.
  FigureState FeedState = FigureState::Found;
  FigureState MinimumState = FigureState::Found;
  FigureState FinalState = FigureState::Found;
};

// Lines 1 to 50, from the problem state after the calculations, in `language`.
void WriteReportHead(LineSink& report, const ProblemState& problem, const ReportDewPoints& dew,
                     FigureState minimumTemperature = FigureState::Found,
                     Language language = Language::Spanish);

// One line of the conversion table: temperature in °C, pressure and conversion in per cent.
std::string ConversionLine(double temperatureK, double pressureAtm, double conversion);

// 0 °C in K. A double, as the temperatures it is added to and taken from are stored: a dew point
// replaced by 273.15 K must show as 0.00 °C, not as -0.00.
inline constexpr double kZeroCelsiusK = 273.15;

// K to °C as the report shows temperatures.
double ToCelsius(double temperatureK);
// °C to K as the run takes temperatures.
double ToKelvin(double temperatureC);
// The same, except that the empty marker stays the empty marker: a check of the problem still
// finds it after the change of unit.
double KelvinKeepingEmpty(double celsius);

}  // namespace tav
