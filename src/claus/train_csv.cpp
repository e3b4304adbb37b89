// The train's stages as a CSV table for a spreadsheet.

#include <charconv>
#include <cmath>
#include <string>

#include "claus/claus_train.hpp"

namespace tav {
namespace {

// Shortest text that reads back to the same double, with a point whatever the locale.
std::string Number(double value) {
  if (!std::isfinite(value)) return "";
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end.ptr);
}

}  // namespace

std::string TrainCsv(const TrainResult& result) {
  std::string csv =
      "unit,name,temperature_in_K,temperature_out_K,sulfur_condensed_mol,"
      "sulfur_condensed_percent,dew_point_margin_K";
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "," + std::string at -O3.
  for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
    csv += ',';
    csv += SpeciesNames[s];
  }
  csv += '\n';
  for (const TrainStage& stage : result.Stages) {
    csv += UnitKey(stage.Unit) + "," + UnitName(stage.Unit, stage.Number) + "," +
           Number(stage.TemperatureInK) + "," + Number(stage.TemperatureOutK) + "," +
           Number(stage.SulfurCondensedMol) + "," + Number(stage.SulfurCondensedPercent) + ",";
    if (stage.Unit == TrainUnit::Converter && stage.DewPointK > 0.0)
      csv += Number(stage.DewPointMarginK);
    for (int s = 1; s <= kEquilibriumSpeciesCount; ++s) {
      csv += ',';
      csv += Number(stage.Outlet[s]);
    }
    csv += '\n';
  }
  csv += "recovery," + Number(result.Recovery) + "\n";
  csv += "feed_sulfur_mol," + Number(result.FeedSulfurMol) + "\n";
  csv += "sulfur_lost_mol," + Number(result.SulfurLostMol) + "\n";
  csv += "h2s_so2_ratio," + Number(result.H2SSO2Ratio) + "\n";
  return csv;
}

}  // namespace tav
