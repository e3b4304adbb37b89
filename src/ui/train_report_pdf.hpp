#pragma once
// The train window's printed report: the case's name, the date, the units, the settings the train
// ran with, the flowsheet drawing, the stream table, the duties and steam, the headline figures and
// the stack, and the warnings; printed or written as PDF (A4, landscape, so that the stream table
// fits across the page).

#include <QDateTime>
#include <QString>

#include "ui/plant_view.hpp"

class QPagedPaintDevice;

namespace tav {

struct TrainReportInput {
  QString CaseName;  // the case file's name; empty for a case not saved
  QDateTime When;
  const PlantRun* Run = nullptr;
  UnitSystem System = UnitSystem::SI;
};

// The report as the HTML it is laid out from.
QString TrainReportHtml(const TrainReportInput& input);

// Lays the report out on a printer or PDF writer.
void PaintTrainReport(QPagedPaintDevice& device, const TrainReportInput& input);

// Writes the report as a PDF file; IoError when the file cannot be written.
void WriteTrainReportPdf(const QString& path, const TrainReportInput& input);

}  // namespace tav
