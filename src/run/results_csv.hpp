#pragma once
// The results of a run as a CSV table for spreadsheets: UTF-8, LF, point decimals whatever the
// locale, numbers in the shortest form that reads back to the same double, an empty field for a
// value that does not exist.
//
//   species,feed_mol,minimum_mol,specified_mol      one row per species, the 24 of the catalogue
//   (an empty line)
//   temperature_C,pressure_atm,conversion_percent,status      the 33 rows of the conversion table

#include <string>

#include "model/catalogue.hpp"
#include "run/calculation_run.hpp"

namespace tav {

std::string ResultsCsv(const Composition& feed, const Composition& minimumComposition,
                       const Composition& finalComposition, const RunResults& results);

// One CSV field of a number (empty when not finite).
std::string CsvNumber(double value);

// One CSV field of a text: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
std::string CsvText(const std::string& text);

}  // namespace tav
