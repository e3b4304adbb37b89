/*
 * Writes the results of a run as CSV text. It starts with a block of species rows built from three
 * compositions, then a blank line, then one row per entry of the conversion table. Numbers go
 * through CsvNumber, and a text is quoted by CsvText only when it needs it.
 */
#include "run/results_csv.hpp"

#include <cmath>

#include "model/text_format.hpp"

namespace tav {

std::string CsvNumber(double value) {
  return std::isfinite(value) ? FormatShortest(value) : std::string();
}

std::string CsvText(const std::string& text) {
  // For example, a,b becomes "a,b" and say "hi" becomes "say ""hi""", with each inner quote
  // doubled; a text without these characters comes back unchanged.
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string ResultsCsv(const Composition& feed, const Composition& minimumComposition,
                       const Composition& finalComposition, const RunResults& results) {
  std::string csv = "species,feed_mol,minimum_mol,specified_mol\n";
  for (int s = 1; s <= kSpeciesCount; ++s) {
    csv += SpeciesNames[s];
    for (const Composition* composition : {&feed, &minimumComposition, &finalComposition})
      csv += ',' + CsvNumber((*composition)[s]);
    csv += '\n';
  }
  csv += "\ntemperature_C,pressure_atm,conversion_percent,status\n";
  for (const ConversionRow& row : results.ConversionTable)
    csv += CsvNumber(row.TemperatureC) + ',' + CsvNumber(row.PressureAtm) + ',' +
           CsvNumber(row.ConversionPercent) + ',' + std::to_string(StatusCode(row.Status)) + '\n';
  return csv;
}

}  // namespace tav
