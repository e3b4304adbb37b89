/*
 * Builds the train report as one HTML string and lays it out with QTextDocument onto a landscape
 * A4 paged device, which may be a printer or a PDF writer. TrainReportHtml puts together the case
 * header, three side-by-side tables (settings from SettingsHtml, headline figures and duties), a
 * reference to the flowsheet image, the stream table and the warnings. Every piece of text passes
 * through Escape, either directly or through Row. PaintTrainReport paints the flowsheet into an
 * image and registers it under the URL that the HTML's img tag names, then prints the document.
 * WriteTrainReportPdf wraps a file in a QPdfWriter, paints the report into it, and then checks the
 * file that was written.
 */
#include "ui/train_report_pdf.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

#include "model/errors.hpp"
#include "ui/flowsheet_view.hpp"
#include "ui/language.hpp"
#include "ui/look.hpp"

namespace tav {

namespace {

// Every text that enters the HTML goes through here, so case names, unit symbols and messages that
// contain < or & print as themselves rather than being read as markup.
QString Escape(const QString& text) {
  return text.toHtmlEscaped();
}

// The first cell is the row's label and is left-aligned; the rest are right-aligned so that
// numbers line up in their columns. header selects th over td. Callers pass plain text, because
// each cell is escaped here.
QString Row(const QStringList& cells, bool header = false) {
  QString html = "<tr>";
  for (int i = 0; i < cells.size(); ++i) {
    const QString tag = header ? "th" : "td";
    const QString align = i == 0 ? "left" : "right";
    // %1 is used twice, so the same tag opens and closes the cell: a header cell "Unidad" at index
    // 0 gives <th align="left">Unidad</th>.
    html += QString("<%1 align=\"%2\">%3</%1>").arg(tag, align, Escape(cells[i]));
  }
  return html + "</tr>\n";
}

// The rows are inserted as they are, without escaping, so they must be built by Row.
QString Table(const QString& rows) {
  return "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">" + rows +
         "</table>\n";
}

// The settings the train ran with, in the report's units.
QString SettingsHtml(const PlantRun& run, const PlantUnits& units) {
  const TrainConditions& c = run.Conditions;
  const QString degrees = Utf8(units.TemperatureSymbol());
  // Converts a temperature in kelvin to the report's unit and prints it with one decimal, followed
  // by the unit's symbol.
  const auto t = [&](double k) { return PlantNumber(units.Temperature(k), 1) + " " + degrees; };
  QString rows;
  rows += Row(
      {QCoreApplication::translate("tav::TrainReport", "Presión"),
       PlantNumber(units.Pressure(c.Furnace.PressureAtm), 3) + " " + Utf8(units.PressureSymbol())});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Unidad del caudal del caso"),
               Utf8(FlowUnitName(run.Flows.Unit)) +
                   (run.Flows.UnitGiven
                        ? QString()
                        : " " + QCoreApplication::translate("tav::TrainReport", "(supuesta)"))});
  // This row appears only when the feed total is known. It is printed with ten significant digits
  // in 'g' form rather than through PlantNumber.
  if (run.Flows.FeedTotal)
    rows += Row({QCoreApplication::translate("tav::TrainReport", "Caudal total de la alimentación"),
                 QString::number(*run.Flows.FeedTotal, 'g', 10) + " " +
                     Utf8(FlowUnitName(run.Flows.Unit))});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Convertidores"),
               QString::number(c.ConverterCount)});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Entrada al horno"),
               t(c.Furnace.InletTemperatureK)});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Aire para H2S/SO2"),
               PlantNumber(c.TargetRatio, 3)});
  rows +=
      Row({QCoreApplication::translate("tav::TrainReport", "Caldera, salida"), t(c.BoilerOutletK)});
  QStringList condensers, reheats;
  // Condensers are indexed from 1 to ConverterCount + 1 and reheats from 1 to ConverterCount, so
  // index 0 is never read. For example, 3 converters list four condenser temperatures and three
  // reheat temperatures.
  for (int i = 1; i <= c.ConverterCount + 1; ++i) condensers << t(c.CondenserK[i]);
  for (int i = 1; i <= c.ConverterCount; ++i) reheats << t(c.ReheatK[i]);
  rows += Row(
      {QCoreApplication::translate("tav::TrainReport", "Condensadores"), condensers.join(", ")});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Entrada a los convertidores"),
               reheats.join(", ")});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Hidrólisis COS/CS2 (1.er conv.)"),
               PlantNumber(c.HydrolysisFraction, 3)});
  // Steam pressures are held in MPa. Multiplying by 1e6 gives Pa, and dividing by kPascalPerAtm
  // gives atm, the same form as c.Furnace.PressureAtm that units.Pressure takes above.
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Vapor: caldera, condensadores"),
               PlantNumber(units.Pressure(c.Steam.BoilerMPa * 1e6 / kPascalPerAtm), 2) + ", " +
                   PlantNumber(units.Pressure(c.Steam.CondenserMPa * 1e6 / kPascalPerAtm), 2) +
                   " " + Utf8(units.PressureSymbol())});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Agua de alimentación"),
               t(c.Steam.FeedwaterK)});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Incinerador"),
               t(c.Stack.FlueGasK) + ", " + PlantNumber(c.Stack.O2PercentWet, 2) + " % O2"});
  rows += Row({QCoreApplication::translate("tav::TrainReport", "Unidad de cola (TGTU)"),
               run.Closed ? QCoreApplication::translate("tav::TrainReport", "sí")
                          : QCoreApplication::translate("tav::TrainReport", "no")});
  // The tail-gas unit's settings are listed only for a closed run, matching the "sí" in the row
  // above.
  if (run.Closed) {
    const TailGasConditions& g = run.TailGas;
    rows +=
        Row({QCoreApplication::translate("tav::TrainReport", "Hidrogenación: entrada, H2 mín."),
             t(g.HydrogenationInletK) + ", " + PlantNumber(100.0 * g.LeastHydrogenDryFraction, 2) +
                 " % " + QCoreApplication::translate("tav::TrainReport", "seco")});
    rows += Row({QCoreApplication::translate("tav::TrainReport", "Enfriamiento, salida"),
                 t(g.QuenchOutletK)});
    rows +=
        Row({QCoreApplication::translate("tav::TrainReport", "Amina: H2S tratado, CO2 absorbido"),
             PlantNumber(g.H2SSlipPpmv, 1) + " ppmv, " +
                 PlantNumber(100.0 * g.CO2AbsorbedFraction, 1) + " %"});
    rows += Row({QCoreApplication::translate("tav::TrainReport", "Tambor de reflujo"),
                 t(g.RefluxDrumK) + ", " + PlantNumber(units.Pressure(g.RefluxDrumPressureAtm), 2) +
                     " " + Utf8(units.PressureSymbol())});
  }
  return Table(rows);
}

// The flowsheet is painted into an image of this pixel size. The img tag sets only its width,
// kDrawingPrintedWidth, so the printed height follows the image's proportions.
constexpr int kDrawingWidth = 1100;
constexpr int kDrawingHeight = 330;
// Across the printable width of a landscape A4 page, in the document's points.
constexpr int kDrawingPrintedWidth = 760;

}  // namespace

// input.Run must point at a run, because it is dereferenced here without a check.
QString TrainReportHtml(const TrainReportInput& input) {
  const PlantRun& run = *input.Run;
  // The units depend both on the chosen system and on whether the case's flow unit is a rate, so
  // the symbols in the header follow the case.
  const PlantUnits units(input.System, IsRate(run.Flows.Unit));
  // 7 pt matches the default font that PaintTrainReport sets on the document.
  QString html = "<html><body style=\"font-size:7pt\">";
  html += "<h2>" + Escape(QCoreApplication::translate("tav::TrainReport", "Tren Claus")) + "</h2>";
  html +=
      "<p>" +
      Escape(QCoreApplication::translate("tav::TrainReport", "Caso: %1")
                 .arg(input.CaseName.isEmpty()
                          ? QCoreApplication::translate("tav::TrainReport", "(sin guardar)")
                          : input.CaseName)) +
      "<br>" +
      Escape(QCoreApplication::translate("tav::TrainReport", "Fecha: %1")
                 .arg(input.When.toString("yyyy-MM-dd HH:mm"))) +
      "<br>" +
      Escape(QCoreApplication::translate("tav::TrainReport", "Unidades: %1 (%2, %3, %4, %5, %6)")
                 .arg(Utf8(UnitSystemKey(input.System)), Utf8(units.FlowSymbol()),
                      Utf8(units.HeatSymbol()), Utf8(units.SulfurSymbol()),
                      Utf8(units.TemperatureSymbol()), Utf8(units.PressureSymbol()))) +
      "</p>";

  // Settings, figures and duties side by side; the drawing and the stream table across the page.
  QString duties = Row(
      {QCoreApplication::translate("tav::TrainReport", "Unidad"),
       QCoreApplication::translate("tav::TrainReport", "Calor (%1)").arg(Utf8(units.HeatSymbol())),
       QCoreApplication::translate("tav::TrainReport", "Vapor (%1)").arg(Utf8(units.MassSymbol())),
       QCoreApplication::translate("tav::TrainReport", "T vapor (%1)")
           .arg(Utf8(units.TemperatureSymbol())),
       QCoreApplication::translate("tav::TrainReport", "Azufre (%1)")
           .arg(Utf8(units.SulfurSymbol()))},
      true);
  // One row per duty. Heat decimals depend on the unit system, while steam, steam temperature and
  // sulfur use fixed decimals.
  for (const DutyRow& d : DutyRowsOf(run.Train(), run.ClosedUnit(), units))
    duties += Row({BlockName(PlantBlock{d.Kind, d.Number, -1, 0.0}),
                   PlantNumber(d.Heat, HeatDecimals(units)), PlantNumber(d.Steam, 1),
                   PlantNumber(d.SteamTemperature, 1), PlantNumber(d.Sulfur, 2)});
  QString figures;
  // FigureLines supplies each label and value already formatted; Row only escapes and aligns them.
  for (const auto& [label, value] : FigureLines(run, units)) figures += Row({label, value});
  // The heading texts are marked with QT_TRANSLATE_NOOP so the translation tools extract them, and
  // they are translated here at run time in the same context.
  const auto heading = [](const char* text) {
    return "<h3>" + Escape(QCoreApplication::translate("tav::TrainReport", text)) + "</h3>";
  };
  // A borderless layout table whose column widths add up to 100 % (27 + 2 + 30 + 2 + 39), with the
  // two 2 % columns as gaps between the three tables.
  html +=
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"27%\" "
      "valign=\"top\">" +
      heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Datos")) + SettingsHtml(run, units) +
      "</td><td width=\"2%\"></td><td width=\"30%\" valign=\"top\">" +
      heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Azufre, aire y chimenea")) + Table(figures) +
      "</td><td width=\"2%\"></td><td width=\"39%\" valign=\"top\">" +
      heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Calor y vapor")) + Table(duties) +
      "</td></tr></table>";

  // The img tag only names the image. PaintTrainReport registers an image under this same URL, so
  // HTML used without it shows no drawing.
  html += heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Diagrama")) +
          "<p><img src=\"tavirelo:flowsheet\" width=\"" + QString::number(kDrawingPrintedWidth) +
          "\"></p>";

  // The flowsheet is taken once and used both for the stream table and for the stream names below
  // it.
  const Flowsheet sheet = run.Sheet();
  const StreamTable table = StreamTableOf(sheet, units);
  QString rows;
  QStringList header{QCoreApplication::translate("tav::TrainReport", "Corriente")};
  // The header has one column per stream number, after the row-label column.
  for (int number : table.Numbers) header << QString::number(number);
  rows += Row(header, true);
  for (const StreamRow& row : table.Rows) {
    QStringList cells{RowLabel(row, units)};
    // Temperatures print with 1 decimal and pressures with 3; every other row kind is formatted by
    // PlantFlow.
    for (double v : row.Values)
      cells << (row.Kind == StreamRowKind::Temperature ? PlantNumber(v, 1)
                : row.Kind == StreamRowKind::Pressure  ? PlantNumber(v, 3)
                                                       : PlantFlow(v));
    rows += Row(cells);
  }
  QString names;
  // The legend after the table lists each stream as "number: name. ". The whole string is escaped
  // once, below.
  for (const PlantStream& s : sheet.Streams)
    names += QString("%1: %2. ").arg(s.Number).arg(StreamName(sheet, s));
  html += heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Corrientes")) + Table(rows) + "<p>" +
          Escape(names) + "</p>";

  html += heading(QT_TRANSLATE_NOOP("tav::TrainReport", "Avisos"));
  // An empty warning list still gets its heading, followed by "Ninguno.".
  if (run.Train().Warnings.empty()) {
    html += "<p>" + Escape(QCoreApplication::translate("tav::TrainReport", "Ninguno.")) + "</p>";
  } else {
    html += "<ul>";
    for (const TrainWarning& w : run.Train().Warnings)
      html += "<li>" + Escape(Said(w.Message)) + "</li>";
    html += "</ul>";
  }
  // The tail-gas unit's message is added only for a closed run and only when there is one.
  if (run.Closed && !run.Unit.Message.empty())
    html += "<p>" + Escape(Said(run.Unit.Message)) + "</p>";
  return html + "</body></html>";
}

// Overwrites the device's page layout (A4, landscape, 12 mm margins) before anything is laid out.
void PaintTrainReport(QPagedPaintDevice& device, const TrainReportInput& input) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
  QTextDocument document;
  // Laid out on the page's printable area as it is, rather than in print()'s own margins.
  document.setPageSize(device.pageLayout().paintRect(QPageLayout::Point).size());
  // The margins come from the page layout already, so the document adds none of its own.
  document.setDocumentMargin(0);
  QFont font = WindowFont();
  font.setPointSizeF(7.0);
  document.setDefaultFont(font);
  // RGB32 has no alpha channel, and the white fill gives the drawing an opaque background on the
  // page.
  QImage drawing(kDrawingWidth, kDrawingHeight, QImage::Format_RGB32);
  drawing.fill(Qt::white);
  {
    // The painter lives only inside this block, so it has finished painting before the image is
    // handed to the document.
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont drawingFont = WindowFont();
    // A pixel size, so the text in the drawing keeps the same proportion to the 1100-pixel image
    // on any screen.
    drawingFont.setPixelSize(15);
    TFlowsheetView::Paint(painter, drawing.rect(), input.Run->Sheet(), drawingFont);
  }
  // The image is registered before setHtml, so the img tag finds it when the document is laid out.
  document.addResource(QTextDocument::ImageResource, QUrl("tavirelo:flowsheet"), drawing);
  document.setHtml(TrainReportHtml(input));
  // print splits the document into as many device pages as its content needs.
  document.print(&device);
}

// Throws IoError when the file cannot be opened, and again when it is left with an error or is
// empty after writing.
void WriteTrainReportPdf(const QString& path, const TrainReportInput& input) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw IoError(file.errorString().toStdString());
  {
    // The writer lives only in this block, so it is destroyed before the file is closed and
    // checked.
    QPdfWriter writer(&file);
    writer.setTitle(QCoreApplication::translate("tav::TrainReport", "Tren Claus"));
    writer.setCreator("Tavirelo");
    // Sets the device resolution; the layout itself is in points, taken from the page layout.
    writer.setResolution(300);
    PaintTrainReport(writer, input);
  }
  file.close();
  // A file that closes without an error but is empty is also treated as a failed write.
  if (file.error() != QFileDevice::NoError || file.size() == 0)
    throw IoError(file.errorString().toStdString());
}

}  // namespace tav
